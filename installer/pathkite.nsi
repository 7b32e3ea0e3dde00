; pathkite-setup.exe: installs Pathkite for all users of the machine.
;
; Built by the "installer" target of the Windows build (cmake/installer.cmake):
;
;   makensis -DPATHKITE_VERSION=1.0.0 -DPATHKITE_EXE=<built pathkite.exe>
;            -DPATHKITE_ICON=<res/pathkite.ico> -DOUTFILE=<pathkite-setup.exe>
;            installer/pathkite.nsi
;
; Setup's command line (see docs/installing.md):
;   /S            silent: no pages, the choices below or their defaults
;   /D=<folder>   the installation folder (last, unquoted, as NSIS reads it)
;   /STARTUP      choose "Start Pathkite when Windows starts"
;   /RUN          silent only: start Pathkite when setup has finished
;
; The uninstaller's command line:
;   /S            silent
;   /REMOVEDATA   choose "Settings and favourites": remove the defaults and
;                 favourites too (kept otherwise): those of the user who
;                 uninstalls, and those put beside the program for every user

Unicode true

!ifndef PATHKITE_VERSION
  !error "PATHKITE_VERSION is not defined (e.g. -DPATHKITE_VERSION=1.0.0)"
!endif
!ifndef PATHKITE_EXE
  !error "PATHKITE_EXE is not defined (the path of the built pathkite.exe)"
!endif
!ifndef PATHKITE_ICON
  !define PATHKITE_ICON "${__FILEDIR__}/../res/pathkite.ico"
!endif
!ifndef OUTFILE
  !define OUTFILE "pathkite-setup.exe"
!endif

; The program's own key: its default value is the installed program's full
; path, which Pathkite reads to find itself; its named values are favourites
; put there for every user.
!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\pathkite.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pathkite"
; A user's own favourites (under HKEY_CURRENT_USER) and defaults (in
; %APPDATA%), which Pathkite saves; see docs/elevation.md.
!define USER_KEY "Software\Pathkite"
!define USER_FOLDER "Pathkite"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "Pathkite.lnk"
; Where Windows finds what it starts when the user signs in, and the switch
; Task Manager's Startup page keeps for it; the program's own "Start with
; Windows" writes the same value.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define STARTUP_APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"
!define RUN_VALUE "Pathkite"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WinMessages.nsh

Name "Pathkite"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Pathkite"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
BrandingText "Pathkite ${PATHKITE_VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${PATHKITE_VERSION}.0"
VIFileVersion "${PATHKITE_VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Pathkite"
VIAddVersionKey /LANG=1033 "CompanyName" "Pathkite"
VIAddVersionKey /LANG=1033 "FileDescription" "Pathkite Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${PATHKITE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${PATHKITE_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 Pathkite"

!define MUI_ICON "${PATHKITE_ICON}"
!define MUI_UNICON "${PATHKITE_ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run Pathkite"
!define MUI_FINISHPAGE_RUN_FUNCTION StartPathkite

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "Pathkite will be removed. Your default settings and favourites are kept unless you tick them here."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---- Ending a running Pathkite ------------------------------------------
;
; Closes every window of class PathkiteWindow: first those that are not the
; options window (Edit Favorites, About), then the options window, which
; removes the tray icon and ends the program once it is the last one. Waits
; until the program's single-instance mutex is gone, that is until the
; process has ended, for at most about 10 s. Leaves "ended" or "running" on
; the stack.
!macro PATHKITE_CLOSE_FUNCTION PREFIX
Function ${PREFIX}ClosePathkite
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $3 0
  ${Do}
    FindWindow $1 "PathkiteWindow" "Pathkite Options"
    FindWindow $0 "PathkiteWindow" "" 0 0
    ${If} $0 = $1
    ${AndIf} $0 <> 0
      FindWindow $0 "PathkiteWindow" "" 0 $0
    ${EndIf}
    ${If} $0 <> 0
      SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    ${ElseIf} $1 <> 0
      SendMessage $1 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    ${Else}
      ; No window left: wait for the process itself (SYNCHRONIZE access).
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Local\Pathkite.Instance") p.r2'
      ${If} $2 P= 0
        StrCpy $0 "ended"
        ${Break}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
    ${If} $3 >= 50
      StrCpy $0 "running"
      ${Break}
    ${EndIf}
    IntOp $3 $3 + 1
    Sleep 200
  ${Loop}
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro PATHKITE_CLOSE_FUNCTION ""
!insertmacro PATHKITE_CLOSE_FUNCTION "un."

; Ends a running Pathkite, or asks the user to (in silent mode: gives up).
; Aborts when it still runs.
!macro PATHKITE_END_OR_ABORT PREFIX
  end_pathkite:
  Call ${PREFIX}ClosePathkite
  Pop $0
  StrCmp $0 "ended" pathkite_ended
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "Pathkite is still running. Close it, then choose Retry." /SD IDCANCEL IDRETRY end_pathkite
  Abort "Pathkite is still running."
  pathkite_ended:
!macroend

; ---- Setup ---------------------------------------------------------------

Section "Pathkite" SecProgram
  SectionIn RO
  DetailPrint "Ending Pathkite if it runs..."
  !insertmacro PATHKITE_END_OR_ABORT ""

  SetOutPath "$INSTDIR"
  File "/oname=pathkite.exe" "${PATHKITE_EXE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; Pathkite finds itself, and so the pathkite.dat put beside it for every
  ; user, through this value.
  WriteRegStr HKLM "${APP_KEY}" "" "$INSTDIR\pathkite.exe"

  ; The Start menu shortcut for every user; the shortcut starts the program
  ; in its folder (CreateShortcut takes the working folder from SetOutPath).
  ; /options shows the window: it brings a running copy's window to the
  ; front, where the program waiting in the tray would otherwise show
  ; nothing at all, or starts the program with its window shown.
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\pathkite.exe" "/options" "$INSTDIR\pathkite.exe" 0

  ; Older copies started at sign-in by a shortcut in the user's Startup
  ; folder: the Run value takes its place, and both would start it twice.
  SetShellVarContext current
  Delete "$SMSTARTUP\${SHORTCUT}"
  SetShellVarContext all

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Pathkite"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Pathkite"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PATHKITE_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pathkite.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "Start Pathkite when Windows starts" SecStartup
  ; For the user who runs setup, not for every user: the program's quoted
  ; full path as the value "Pathkite" of their Run key, as the tray menu's
  ; "Start with Windows" writes it, so that the two agree. A switch that
  ; Task Manager turned off is removed, which Windows takes as on.
  WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\pathkite.exe"'
  DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}" "${RUN_VALUE}"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Pathkite itself, its Start menu shortcut and its uninstaller."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} "Pathkite starts in the notification area whenever you sign in, as its tray menu's Start with Windows sets it."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/STARTUP" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecStartup}
  ${EndIf}
FunctionEnd

; Starts the installed program as the signed-in user, not elevated as setup
; is: through the shell's own Explorer, which opens a program it is handed
; in the user's unelevated shell. Started from setup, it would run elevated,
; and a later start from the Start menu could not open its instance lock.
Function StartPathkite
  SetOutPath "$INSTDIR"
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\pathkite.exe"'
FunctionEnd

Function .onInstSuccess
  ; The finish page offers to start it; silently, only /RUN does.
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/RUN" $1
    ${IfNot} ${Errors}
      Call StartPathkite
    ${EndIf}
  ${EndIf}
FunctionEnd

; ---- Uninstaller ---------------------------------------------------------

Section "un.Pathkite" UnSecProgram
  SectionIn RO
  DetailPrint "Ending Pathkite if it runs..."
  !insertmacro PATHKITE_END_OR_ABORT "un."

  Delete "$SMPROGRAMS\${SHORTCUT}"
  SetShellVarContext current
  Delete "$SMSTARTUP\${SHORTCUT}"
  SetShellVarContext all
  ; Nothing is to start it at sign-in once it is gone.
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}" "${RUN_VALUE}"

  Delete "$INSTDIR\pathkite.exe"
  ; What a save interrupted by the uninstall may have left.
  Delete "$INSTDIR\pathkite.dat.new"
  ; Only the value setup wrote: the favourites are the key's other values.
  DeleteRegValue HKLM "${APP_KEY}" ""
  DeleteRegKey /ifempty HKLM "${APP_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Settings and favourites" UnSecData
  ; Those put there for every user: beside the program and in its key.
  Delete "$INSTDIR\pathkite.dat"
  DeleteRegKey HKLM "${APP_KEY}"
  ; The uninstalling user's own: their favourites and their defaults file.
  SetShellVarContext current
  DeleteRegKey HKCU "${USER_KEY}"
  Delete "$APPDATA\${USER_FOLDER}\pathkite.dat"
  Delete "$APPDATA\${USER_FOLDER}\pathkite.dat.new"
  RMDir "$APPDATA\${USER_FOLDER}"
  SetShellVarContext all
SectionEnd

Section "-un.Folder"
  ; Last, after every section that removes files: the folder goes only if
  ; it is empty (pathkite.dat keeps it otherwise).
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecProgram} "Pathkite, its Start menu shortcut, its start when you sign in and its uninstall entry."
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecData} "Also your default settings and your favourites, and those set up for every user."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.onInit
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecData}
  ${EndIf}
FunctionEnd
