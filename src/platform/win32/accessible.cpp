// A control's name for a screen reader, given the way Windows documents for
// a control whose label the system cannot find: Dynamic Annotation. The
// control's window is annotated with the name of its client area's object
// itself (IAccPropServices::SetHwndPropStr, OBJID_CLIENT, CHILDID_SELF,
// PROPID_ACC_NAME), which the system's standard objects, and so Microsoft
// Active Accessibility's readers and UI Automation's proxies alike, answer
// for it. Windows would name the control from a label just before it in Z
// order; this name holds wherever the labels stand.
//
// Where the annotation is refused (Wine 8's oleacc has the service but
// answers E_NOTIMPL, and its standard objects read no annotation), the
// window answers WM_GETOBJECT for its client area itself: with the standard
// object of its class (CreateStdAccessibleObject), wrapped so that the
// control's own name comes back for it and everything else is the standard
// object's.
//
// oleacc.dll, ole32.dll and oleaut32.dll are not imported: they are loaded
// when the first control is named, once its window has been shown and drawn
// with a screen reader at work, or when a reader starts or a client asks the
// window for its object (ui::Window::SystemIdle, SystemAccessibilityWanted),
// so that the start's first picture waits for none of them and a start
// without a reader never loads them.

#include <ole2.h>
#include <oleacc.h>
#include <commctrl.h>

#include <new>
#include <string>

#include "platform/win32/win32.h"

namespace pk::win32 {

namespace {

// The annotation service and the property, as oleacc.h numbers them; not
// taken from an import library, as oleacc is not linked.
constexpr CLSID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kIAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr MSAAPROPID kNameProperty = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

struct AccessibilityCalls {
    HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    BSTR(WINAPI* sysAllocString)(const OLECHAR*) = nullptr;
    // The annotation service, made once and kept for the program's life:
    // an annotation is taken back through it when its window goes.
    IAccPropServices* services = nullptr;
};

template <class Call>
void Find(Call& call, HMODULE module, const char* name) {
    call = module ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The calls, looked up once. The libraries stay loaded: an object handed
// out lives as long as its client holds it.
const AccessibilityCalls& Calls() {
    static AccessibilityCalls calls;
    static bool looked = false;
    if (!looked) {
        looked = true;
        // The service is a COM object, and an answered object reaches another
        // process through COM's marshalling: both need this thread in an
        // apartment, the GUI thread's own, whose incoming calls the message
        // loop dispatches. The thread stays in it until the program ends.
        // (Already in one, it stays in that.) The flags are those the shell's
        // requests join with: whichever comes first makes the thread's
        // apartment.
        HMODULE ole32 = LoadLibraryW(L"ole32.dll");
        HRESULT(WINAPI * initialize)(LPVOID, DWORD) = nullptr;
        HRESULT(WINAPI * createInstance)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) = nullptr;
        Find(initialize, ole32, "CoInitializeEx");
        Find(createInstance, ole32, "CoCreateInstance");
        if (initialize) initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        if (createInstance &&
            FAILED(createInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                                  reinterpret_cast<void**>(&calls.services))))
            calls.services = nullptr;
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        Find(calls.createStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
        Find(calls.lresultFromObject, oleacc, "LresultFromObject");
        Find(calls.sysAllocString, LoadLibraryW(L"oleaut32.dll"), "SysAllocString");
    }
    return calls;
}

bool CanAnswer(const AccessibilityCalls& calls) {
    return calls.createStdAccessibleObject && calls.lresultFromObject && calls.sysAllocString;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard object with a name of the program's. It keeps a copy of the
// name: a client may hold the object after the control has gone.
class NamedAccessible final : public IAccessible {
public:
    NamedAccessible(IAccessible* standard, const std::wstring& name, const AccessibilityCalls& calls)
        : standard_(standard), name_(name), calls_(calls) {}

    // IUnknown. The object is this one for IAccessible and what it derives
    // from; the standard object's list of children and window are handed on.
    // Nothing else is, IMarshal least of all, which would carry the
    // standard object, unnamed, to the client instead of this one.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        if (iid == __uuidof(IEnumVARIANT) || iid == __uuidof(IOleWindow)) return standard_->QueryInterface(iid, out);
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch, as the standard object has it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
        return standard_->Invoke(id, iid, locale, flags, params, result, exception, badArgument);
    }

    // IAccessible: the control's name; the names of its items and all the
    // rest are the standard object's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return standard_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = calls_.sysAllocString(name_.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~NamedAccessible() { standard_->Release(); }
    IAccessible* standard_;
    std::wstring name_;
    const AccessibilityCalls& calls_;
    LONG references_ = 1;
};

// The answer of a control's window to WM_GETOBJECT for its client area
// (OBJID_CLIENT), `flags` being the message's wParam: the standard object of
// the control's class, named `name`. 0 when it cannot be had; the control's
// own procedure then answers.
LRESULT AnswerName(HWND control, WPARAM flags, const std::wstring& name) {
    const AccessibilityCalls& calls = Calls();
    if (!CanAnswer(calls)) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(calls.createStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    auto* named = new (std::nothrow) NamedAccessible(standard, name, calls);
    if (!named) {
        standard->Release();
        return 0;
    }
    // LresultFromObject takes references of its own for the client; this
    // one, the object's first, is given up at once, so that the object goes
    // when the client releases it.
    const LRESULT result = calls.lresultFromObject(__uuidof(IAccessible), flags, named);
    named->Release();
    // A failure is an error code, below 0: then the control answers as it
    // would have.
    return result > 0 ? result : 0;
}

// What a window whose annotation was refused hears before its class does:
// a request for its client area's object, answered with its name (the
// subclass's data, a copy of its own, freed when the window goes).
LRESULT CALLBACK AnsweringSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR data) {
    const auto* name = reinterpret_cast<const std::wstring*>(data);
    // The object id is a DWORD: compared as one, whatever the width of lParam.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        if (const LRESULT answer = AnswerName(hwnd, wParam, *name)) return answer;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &AnsweringSubclass, id);
        delete name;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The window answers with `name` itself from now on, or, for the empty
// name, no more.
void AnswerItself(HWND window, const std::wstring& name) {
    DWORD_PTR data = 0;
    if (GetWindowSubclass(window, &AnsweringSubclass, 0, &data)) {
        auto* held = reinterpret_cast<std::wstring*>(data);
        if (!name.empty()) {
            *held = name;
            return;
        }
        RemoveWindowSubclass(window, &AnsweringSubclass, 0);
        delete held;
        return;
    }
    if (name.empty()) return;
    auto* held = new (std::nothrow) std::wstring(name);
    if (held && !SetWindowSubclass(window, &AnsweringSubclass, 0, reinterpret_cast<DWORD_PTR>(held))) delete held;
}

}  // namespace

void NameForScreenReader(HWND window, const std::wstring& name) {
    if (!window) return;
    const AccessibilityCalls& calls = Calls();
    if (name.empty()) {
        // Taken back: the annotation's copy of the name is freed with it.
        if (calls.services) calls.services->ClearHwndProps(window, OBJID_CLIENT, CHILDID_SELF, &kNameProperty, 1);
        AnswerItself(window, name);
        return;
    }
    const bool annotated =
        calls.services &&
        SUCCEEDED(calls.services->SetHwndPropStr(window, OBJID_CLIENT, CHILDID_SELF, kNameProperty, name.c_str()));
    // Only where the system refuses the annotation does the window answer
    // itself; an annotated window keeps its class's procedure alone.
    AnswerItself(window, annotated ? std::wstring() : name);
}

}  // namespace pk::win32
