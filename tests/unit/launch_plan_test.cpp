#include <gtest/gtest.h>

#include "dialogs/launch_messages.h"
#include "launch/launch_plan.h"
#include "launch/launcher.h"
#include "platform/headless/headless.h"

namespace pk {
namespace {

const std::wstring W = L"C:\\WINDOWS";

struct PlanCase {
    const char* what;
    bool single;
    int collapse;
    int only;
    const wchar_t* folder;
    bool commandLine;
    const wchar_t* expected;  // the command line, or the folder on the shell-verb route
    const wchar_t* verb;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

class PlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanTable, BuildsTheRouteAndLine) {
    const PlanCase& c = GetParam();
    LaunchSettings settings;
    settings.Folder = c.folder;
    settings.SinglePane = c.single;
    settings.DoublePane = false;
    settings.CollapseAllDrives = c.collapse;
    settings.OnlyThisFolder = c.only;
    settings.WindowStateText = L"Normal";
    const LaunchPlan plan = BuildLaunchPlan(settings, W);
    EXPECT_EQ((plan.route == Route::CommandLine), c.commandLine);
    EXPECT_EQ(plan.CommandLine, c.expected);
    EXPECT_EQ(plan.Verb, c.verb);
    EXPECT_EQ(plan.PaneSwitch, c.single ? L"/n," : L"/e,");
    EXPECT_EQ(plan.Folder, c.folder);
    EXPECT_EQ(plan.WindowStateCode, L"1");
    if (!(plan.route == Route::CommandLine)) {
        EXPECT_EQ(plan.ExtraSwitch, L"");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PlanTable,
    testing::Values(
        PlanCase{"single_collapse", true, 1, 1, L"D:\\Work", true, L"C:\\WINDOWS\\explorer.exe /n,/select,c:\\", L"Open"},
        PlanCase{"single_root", true, 0, 1, L"D:\\Work", true, L"C:\\WINDOWS\\explorer.exe /n,/root,D:\\Work", L"Open"},
        PlanCase{"double_collapse", false, 1, 0, L"D:\\Work", true, L"C:\\WINDOWS\\explorer.exe /e,/select,c:\\", L"Explore"},
        PlanCase{"double_root", false, 0, 1, L"D:\\Work", true, L"C:\\WINDOWS\\explorer.exe /e,/root,D:\\Work", L"Explore"},
        PlanCase{"single_verb", true, 0, 0, L"D:\\Work", false, L"D:\\Work", L"Open"},
        PlanCase{"double_verb", false, 0, 0, L"D:\\Work", false, L"D:\\Work", L"Explore"},
        // A greyed box counts as clear.
        PlanCase{"both_greyed", true, 2, 2, L"D:\\Work", false, L"D:\\Work", L"Open"},
        PlanCase{"collapse_greyed", false, 2, 1, L"D:\\Work", true, L"C:\\WINDOWS\\explorer.exe /e,/root,D:\\Work", L"Explore"},
        // Explorer splits its fields at commas and equals signs and trims
        // their blanks: such a folder is quoted, any other stays as it is.
        PlanCase{"blank_in_folder", true, 0, 1, L"D:\\My Data", true, L"C:\\WINDOWS\\explorer.exe /n,/root,\"D:\\My Data\"", L"Open"},
        PlanCase{"comma_in_folder", false, 0, 1, L"C:\\a,b", true, L"C:\\WINDOWS\\explorer.exe /e,/root,\"C:\\a,b\"", L"Explore"},
        PlanCase{"equals_in_folder", false, 0, 1, L"C:\\x=y", true, L"C:\\WINDOWS\\explorer.exe /e,/root,\"C:\\x=y\"", L"Explore"},
        PlanCase{"trailing_blank", false, 0, 1, L"C:\\tail ", true, L"C:\\WINDOWS\\explorer.exe /e,/root,\"C:\\tail \"", L"Explore"},
        PlanCase{"plain_odd_folder", false, 0, 1, L"C:\\it's;#1", true, L"C:\\WINDOWS\\explorer.exe /e,/root,C:\\it's;#1", L"Explore"},
        PlanCase{"drive_root", true, 0, 1, L"C:\\", true, L"C:\\WINDOWS\\explorer.exe /n,/root,C:\\", L"Open"},
        // The shell takes the folder as it is on the shell-verb route.
        PlanCase{"comma_by_verb", true, 0, 0, L"C:\\a,b", false, L"C:\\a,b", L"Open"}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.what); });

TEST(LaunchPlan, NeitherPaneOptionMeansDoublePane) {
    LaunchSettings settings;
    settings.Folder = L"C:\\WINDOWS";
    const LaunchPlan plan = BuildLaunchPlan(settings, W);
    EXPECT_FALSE((plan.route == Route::CommandLine));
    EXPECT_EQ(plan.Verb, L"Explore");
    EXPECT_EQ(plan.PaneSwitch, L"/e,");
}

TEST(WindowStateCode, FromTextComparesExactly) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Maximized", L"3"}, {L"Minimized", L"2"}, {L"Normal", L"1"},   {L"", L"1"},
        {L"maximized", L"1"}, {L"Maximized ", L"1"}, {L"whatever", L"1"},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(WindowStateCodeFromText(text), code) << text;
}

TEST(WindowStateCode, TextFromCodeReadsANumber) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"3", L"Maximized"}, {L"2", L"Minimized"}, {L"1", L"Normal"},
        {L"0", L"Normal"},    {L"7", L"Normal"},    {L" 3 ", L"Maximized"},
        // Numbers beyond 32 bits, and beyond 64, are numbers all the same.
        {L"99999999999999", L"Normal"}, {L"-4294967299", L"Normal"}, {L"4294967299", L"Normal"},
        {L"123456789012345678901234567890", L"Normal"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(WindowStateTextFromCode(code), std::wstring(text)) << code;
    for (const wchar_t* bad : {L"", L"abc", L"3x", L"-", L"99999999999x", L"1 2"})
        EXPECT_FALSE(WindowStateTextFromCode(bad).has_value()) << bad;
}

TEST(CommandLine, TheProgramIsTheHeadUpToTheFirstExeThatABlankOrTheEndFollows) {
    struct Case {
        const wchar_t* line;
        const wchar_t* program;  // nullptr: cannot be started
        const wchar_t* arguments;
    };
    const Case cases[] = {
        {L"C:\\WINDOWS\\explorer.exe /n,/root,D:\\My Data", L"C:\\WINDOWS\\explorer.exe", L" /n,/root,D:\\My Data"},
        {L"C:\\Program Files\\x\\EXPLORER.EXE /e,", L"C:\\Program Files\\x\\EXPLORER.EXE", L" /e,"},
        {L"C:\\tools.exec\\a.exe", L"C:\\tools.exec\\a.exe", L""},
        {L"C:\\my.exe dir\\explorer.exe /e,", L"C:\\my.exe", L" dir\\explorer.exe /e,"},
        {L"C:\\WINDOWS\\explorer /e,", nullptr, nullptr},
        {L"", nullptr, nullptr},
        {L"\"C:\\WINDOWS\\explorer.exe\" /e,", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto parts = SplitCommandLine(c.line);
        if (!c.program) {
            EXPECT_FALSE(parts.has_value()) << c.line;
            continue;
        }
        ASSERT_TRUE(parts.has_value()) << c.line;
        EXPECT_EQ(parts->program, c.program);
        EXPECT_EQ(parts->arguments, c.arguments);
    }
}

TEST(CommandLine, StartsTheNamedProgramQuotedWithTheRestUnchanged) {
    headless::HeadlessPlatform machine;
    EXPECT_FALSE(StartCommandLine(machine.processes, L"C:\\My Windows\\explorer.exe /n,/root,D:\\My Data", L"3"));
    ASSERT_EQ(machine.processes.started.size(), 1u);
    EXPECT_EQ(machine.processes.started[0].applicationName, L"C:\\My Windows\\explorer.exe");
    EXPECT_EQ(machine.processes.started[0].commandLine, L"\"C:\\My Windows\\explorer.exe\" /n,/root,D:\\My Data");
    EXPECT_EQ(machine.processes.started[0].showWindow, 3);
}

TEST(CommandLine, FailuresComeBackWithTheLineAndTheReason) {
    headless::HeadlessPlatform machine;
    machine.faults.FailOnce(headless::Call::CreateProcessW, headless::FileNotFound());
    auto failure = StartCommandLine(machine.processes, L"C:\\gone\\explorer.exe /e,", L"1");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->target, L"C:\\gone\\explorer.exe /e,");
    EXPECT_EQ(LaunchReasonText(failure->why), headless::FileNotFound().reason);

    EXPECT_TRUE(StartCommandLine(machine.processes, L"C:\\WINDOWS\\explorer /e,", L"1").has_value());
    EXPECT_TRUE(StartCommandLine(machine.processes, L"C:\\WINDOWS\\explorer.exe /e,", L"x").has_value());
    EXPECT_TRUE(machine.processes.started.empty());
}

TEST(OpenExplorer, PassesNullParametersAndDirectory) {
    headless::HeadlessPlatform machine;
    EXPECT_FALSE(OpenExplorer(machine.shell, L"Explore", L"2", L"D:\\Work").has_value());
    EXPECT_TRUE(OpenExplorer(machine.shell, L"Explore", L"", L"D:\\Work").has_value());
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    const auto& r = machine.shell.requests[0];
    EXPECT_EQ(r.owner, 0u);
    EXPECT_EQ(r.operation, L"Explore");
    EXPECT_EQ(r.file, L"D:\\Work");
    EXPECT_FALSE(r.parameters.has_value());
    EXPECT_FALSE(r.directory.has_value());
    EXPECT_EQ(r.showCommand, 2);
}

TEST(OpenExplorer, ARefusalComesBackWithTheFolderAndTheShellsReason) {
    // ShellExecute's result: above 32 is success, anything else a failure.
    const std::pair<std::uint32_t, const wchar_t*> refusals[] = {
        {2, L"cannot find the file"}, {3, L"cannot find the path"}, {5, L"Access is denied"},
        {0, L"out of memory"},        {31, L"No program is associated"}, {21, L"error 21"},
        {32, L"library the program needs was not found"}};
    for (const auto& [result, words] : refusals) {
        headless::HeadlessPlatform machine;
        machine.faults.FailOnce(headless::Call::ShellExecuteW, {result, L""});
        const auto failure = OpenExplorer(machine.shell, L"Explore", L"1", L"D:\\Gone");
        ASSERT_TRUE(failure.has_value()) << result;
        EXPECT_EQ(failure->target, L"D:\\Gone");
        EXPECT_EQ(failure->route, Route::ShellVerb);
        EXPECT_NE(LaunchReasonText(failure->why).find(words), std::wstring::npos) << testing::PrintToString(LaunchReasonText(failure->why));
    }
    // The first success, next to the last failure above.
    EXPECT_FALSE(ShellFailureReason(33).has_value());
    EXPECT_FALSE(ShellFailureReason(42).has_value());
}

TEST(RunLaunchPlan, EachRunIssuesItsOwnRequest) {
    headless::HeadlessPlatform machine;
    LaunchSettings settings;
    settings.Folder = L"D:\\Work";
    settings.SinglePane = true;
    const LaunchPlan verbPlan = BuildLaunchPlan(settings, W);
    settings.OnlyThisFolder = kChecked;
    const LaunchPlan linePlan = BuildLaunchPlan(settings, W);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(RunLaunchPlan(machine.processes, machine.shell, verbPlan));
        EXPECT_FALSE(RunLaunchPlan(machine.processes, machine.shell, linePlan));
    }
    EXPECT_EQ(machine.shell.requests.size(), 2u);
    EXPECT_EQ(machine.processes.started.size(), 2u);
    EXPECT_EQ(machine.shell.requests[1].operation, L"Open");
}

}  // namespace
}  // namespace pk
