#include "FakeDriveService.h"
#include "JsonCheck.h"
#include "NamedCase.h"

#include "drives/DriveSerialLookup.h"
#include "platform/SystemFailure.h"
#include "tool/DriveListing.h"
#include "tool/DrivesTool.h"
#include "tool/ToolArguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <ostream>
#include <stdexcept>
#include <system_error>

// The front end over a recording fake service: what it prints, which exit
// status it gives and what it asks the service for.
namespace velquarin::tool {
namespace {

using velquarin::test::drivesOfJson;
using velquarin::test::FakeDriveEntry;
using velquarin::test::FakeDriveSystem;

// The drives as the Windows program reads them: a walk over the service.
DriveReader walkOf(FakeDriveSystem& system)
{
    return [&system](const DriveRequest& request) { return listDrives(*system.factory()(), request); };
}

ToolResult runTool(FakeDriveSystem& system, const std::vector<std::string>& arguments)
{
    return runDrivesTool(arguments, walkOf(system));
}

// Every kind, the one unknown value the service gives and one it should not.
std::vector<FakeDriveEntry> everyKind()
{
    // The first serial has the bits 0x89ABCDEF, so it checks a negative decimal next to its hex
    // form. Drive F has serial 0, which must not be mistaken for a missing one.
    return {
        {FixedDrive, "C", -1985229329},
        {OpticalDrive, "D", 5},
        {NetworkDrive, "E", 7},
        {FixedDrive, "F", 0},
        {RamDisk, "G", 1234},
        {RemovableDrive, "H", 99},
        {UnknownDrive, "I", 1},
        {42, "J", 2},
    };
}

std::vector<std::string> callsStartingWith(const FakeDriveSystem& system, const std::string& start)
{
    std::vector<std::string> found;
    // rfind with position 0 can match only at the start, so this is a prefix test. The found calls
    // keep their order.
    std::copy_if(system.calls().begin(), system.calls().end(), std::back_inserter(found),
        [&](const std::string& call) { return call.rfind(start, 0) == 0; });
    return found;
}

TEST(DrivesTool, TableListsEveryDriveInTheServicesOrderWithSerialsOfFixedDrivesOnly)
{
    FakeDriveSystem system(everyKind());
    const auto run = runTool(system, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
        "DRIVE  KIND       SERIAL       HEX\n"
        "C      fixed      -1985229329  89AB-CDEF\n"
        "D      optical\n"
        "E      network\n"
        "F      fixed      0            0000-0000\n"
        "G      RAM-disk\n"
        "H      removable\n"
        "I      unknown\n"
        "J      unknown\n");
    // A dead network share or an empty optical drive is never touched.
    EXPECT_EQ(
        callsStartingWith(system, "SerialNumber"), (std::vector<std::string>{"SerialNumber #0", "SerialNumber #3"}));
    EXPECT_EQ(system.liveHandles(), 0);
}

TEST(DrivesTool, AllReadsTheSerialOfEveryDrive)
{
    FakeDriveSystem system(everyKind());
    const auto run = runTool(system, {"--all"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
        "DRIVE  KIND       SERIAL       HEX\n"
        "C      fixed      -1985229329  89AB-CDEF\n"
        "D      optical    5            0000-0005\n"
        "E      network    7            0000-0007\n"
        "F      fixed      0            0000-0000\n"
        "G      RAM-disk   1234         0000-04D2\n"
        "H      removable  99           0000-0063\n"
        "I      unknown    1            0000-0001\n"
        "J      unknown    2            0000-0002\n");
    EXPECT_EQ(callsStartingWith(system, "SerialNumber").size(), everyKind().size());
}

TEST(DrivesTool, NoDrivesIsTheHeadingAlone)
{
    FakeDriveSystem system({});
    // With no rows the headings alone set the widths.
    EXPECT_EQ(runTool(system, {}).out, "DRIVE  KIND  SERIAL  HEX\n");
    FakeDriveSystem again({});
    const auto json = runTool(again, {"--json"});
    EXPECT_EQ(json.status, 0);
    // The lone newline is what Python prints for an empty list, so the document is valid and still
    // has its "drives" member.
    EXPECT_EQ(drivesOfJson(json.out), "\n");
}

TEST(DrivesTool, JsonHoldsTheSameDrivesForScripts)
{
    FakeDriveSystem system(everyKind());
    const auto run = runTool(system, {"--json"});
    EXPECT_EQ(run.status, 0);
    // The helper sorts the keys, so their order in the tool's own output is not checked. F shows
    // serial 0 while D shows null, and J keeps its raw type 42 although its kind is "unknown".
    EXPECT_EQ(drivesOfJson(run.out),
        R"({"driveType": 2, "error": null, "kind": "fixed", "letter": "C", "serial": -1985229329, "serialHex": "89AB-CDEF"}
{"driveType": 4, "error": null, "kind": "optical", "letter": "D", "serial": null, "serialHex": null}
{"driveType": 3, "error": null, "kind": "network", "letter": "E", "serial": null, "serialHex": null}
{"driveType": 2, "error": null, "kind": "fixed", "letter": "F", "serial": 0, "serialHex": "0000-0000"}
{"driveType": 5, "error": null, "kind": "RAM disk", "letter": "G", "serial": null, "serialHex": null}
{"driveType": 1, "error": null, "kind": "removable", "letter": "H", "serial": null, "serialHex": null}
{"driveType": 0, "error": null, "kind": "unknown", "letter": "I", "serial": null, "serialHex": null}
{"driveType": 42, "error": null, "kind": "unknown", "letter": "J", "serial": null, "serialHex": null}
)");
    EXPECT_EQ(callsStartingWith(system, "SerialNumber").size(), 2u);

    FakeDriveSystem all(everyKind());
    const auto withAll = runTool(all, {"--json", "--all"});
    // With --all no serial is null, and the order is still that of the service.
    EXPECT_EQ(velquarin::test::evaluateJson(withAll.out, "[d['serial'] for d in j['drives']]"),
        "[-1985229329, 5, 7, 0, 1234, 99, 1, 2]\n");
}

// The single-drive form prints what the window's field would show: the same
// text as the window's lookup gives, whatever the service reports.
TEST(DrivesTool, OneLetterPrintsWhatTheWindowWouldShow)
{
    // Besides ordinary lists these cover no drives at all, C and D that are not fixed, lower-case
    // letters and the smallest 32-bit serial.
    const std::vector<std::vector<FakeDriveEntry>> systems = {
        everyKind(),
        {},
        {{FixedDrive, "D", 17}},
        {{NetworkDrive, "C", 3}, {RamDisk, "D", 4}},
        {{FixedDrive, "c", 1}, {FixedDrive, "d", 2}},
        // A letter reported twice: the last fixed one wins.
        {{FixedDrive, "C", 1}, {FixedDrive, "C", 2}, {OpticalDrive, "C", 3}, {FixedDrive, "D", 4}},
        {{FixedDrive, "E", 1}, {FixedDrive, "C", std::numeric_limits<std::int32_t>::min()}},
    };
    for (const auto& drives : systems) {
        FakeDriveSystem window(drives);
        // The window's lookup reads both letters in one go, while the tool runs once for each, so
        // each run gets its own system with a fresh log and walk.
        const auto shown = DriveSerialLookup(window.factory())();
        for (const auto& [letter, serial] : {std::pair{"C", shown.c}, std::pair{"D", shown.d}}) {
            FakeDriveSystem tool(drives);
            const auto run = runTool(tool, {letter});
            EXPECT_EQ(run.status, 0);
            // A letter without a serial compares as an empty line, so a missing drive is not an
            // error here.
            EXPECT_EQ(run.out, serialText(serial) + "\n") << "drive " << letter << " of " << drives.size();
        }
    }
}

TEST(DrivesTool, OneLetterAsksOnlyThatDriveForItsKindAndSerial)
{
    FakeDriveSystem fixed(everyKind());
    // Lower case and a trailing colon are accepted, so "f:" finds drive F at index 3. Its serial
    // is 0 and prints as "0", unlike the empty line of a missing serial.
    EXPECT_EQ(runTool(fixed, {"f:"}).out, "0\n");
    // The "#3" shows that the kind is asked of the drive met in the walk; the drives passed on the
    // way are not asked for theirs.
    EXPECT_EQ(callsStartingWith(fixed, "DriveType"), (std::vector<std::string>{"DriveType #3"}));
    EXPECT_EQ(callsStartingWith(fixed, "SerialNumber"), (std::vector<std::string>{"SerialNumber #3"}));

    FakeDriveSystem optical(everyKind());
    EXPECT_EQ(runTool(optical, {"D"}).out, "\n") << "not fixed: the window's field stays empty";
    EXPECT_TRUE(callsStartingWith(optical, "SerialNumber").empty());

    FakeDriveSystem all(everyKind());
    // --all lifts the limit to fixed drives, so the optical drive's serial 5 is read and printed.
    EXPECT_EQ(runTool(all, {"--all", "D"}).out, "5\n");
    EXPECT_EQ(callsStartingWith(all, "SerialNumber"), (std::vector<std::string>{"SerialNumber #1"}));

    FakeDriveSystem missing(everyKind());
    // The option may also follow the letter. No drive has the letter Q, so the result is an empty
    // line and no drive is asked for its kind.
    const auto run = runTool(missing, {"Q", "--all"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n");
    EXPECT_TRUE(callsStartingWith(missing, "DriveType").empty());

    FakeDriveSystem json(everyKind());
    // In JSON a single letter gives the same object as in the full list, with a null serial
    // because a network drive is not read without --all.
    EXPECT_EQ(drivesOfJson(runTool(json, {"--json", "E"}).out),
        R"({"driveType": 3, "error": null, "kind": "network", "letter": "E", "serial": null, "serialHex": null})"
        "\n");
}

// A failure at any call of the service ends the run with the window's message
// box text, nothing on standard output, and every handle released; all but
// one drive's serial number in a list, which that drive's row shows while the
// others are listed as usual (status 3).
TEST(DrivesTool, ServiceFailureAtAnyCallGivesTheErrorAndStatus1)
{
    const std::vector<std::vector<std::string>> commandLines
        = {{"--all"}, {"--json"}, {"D", "--all"}, {"C"}, {"--json", "D", "--all"}, {"-aj", "c:"}};
    for (const auto& arguments : commandLines) {
        FakeDriveSystem complete(everyKind());
        const auto completeRun = runTool(complete, arguments);
        ASSERT_EQ(completeRun.status, 0);
        const auto calls = complete.calls();
        const bool listed = arguments.size() == 1 && arguments.front().starts_with("--");
        for (std::size_t index = 0; index < calls.size(); ++index) {
            FakeDriveSystem system(everyKind());
            system.failAtCall(index);
            const auto run = runTool(system, arguments);
            const auto description = "injected at " + calls[index];
            const auto message = "Error failure: " + description;
            EXPECT_EQ(system.liveHandles(), 0) << calls[index];
            if (listed && calls[index].starts_with("SerialNumber")) {
                EXPECT_EQ(run.status, 3) << calls[index];
                EXPECT_EQ(run.err, "") << calls[index];
                EXPECT_NE(run.out.find(description), std::string::npos) << run.out;
                EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'),
                    std::count(completeRun.out.begin(), completeRun.out.end(), '\n'))
                    << "every drive is listed";
                continue;
            }
            EXPECT_EQ(run.status, 1) << calls[index];
            EXPECT_EQ(run.out, "") << calls[index];
            EXPECT_EQ(run.err, message + "\n");
        }
    }
}

// One drive that cannot give its serial number does not hide the others: its
// row says why, in the table and in JSON, and the status says some failed.
TEST(DrivesTool, ADriveWhoseSerialFailsShowsItsErrorAndTheOthersAreListed)
{
    const std::vector<FakeDriveEntry> drives{{FixedDrive, "C", 7}, {OpticalDrive, "D", 8}, {FixedDrive, "E", 9}};
    const auto failingD = [&](const std::vector<std::string>& arguments) {
        FakeDriveSystem system(drives);
        FakeDriveSystem complete(drives);
        runTool(complete, arguments);
        const auto& calls = complete.calls();
        const auto atD = std::find(calls.begin(), calls.end(), "SerialNumber #1");
        EXPECT_NE(atD, calls.end());
        system.failAtCall(static_cast<std::size_t>(atD - calls.begin()));
        return runTool(system, arguments);
    };

    const auto table = failingD({"--all"});
    EXPECT_EQ(table.status, 3);
    EXPECT_EQ(table.err, "");
    EXPECT_EQ(table.out,
        "DRIVE  KIND     SERIAL                                      HEX\n"
        "C      fixed    7                                           0000-0007\n"
        "D      optical  Error failure: injected at SerialNumber #1\n"
        "E      fixed    9                                           0000-0009\n");

    const auto json = failingD({"--all", "--json"});
    EXPECT_EQ(json.status, 3);
    EXPECT_EQ(velquarin::test::evaluateJson(json.out, "[(d['letter'], d['serial'], d['error']) for d in j['drives']]"),
        "[('C', 7, None), ('D', None, {'number': 1009, 'text': 'injected at SerialNumber #1', 'file': None}), "
        "('E', 9, None)]\n");

    for (const std::vector<std::string>& arguments :
        {std::vector<std::string>{"--all", "D"}, {"--all", "--json", "D"}, {"-aj", "d:"}, {"D", "-ja"}}) {
        const auto single = failingD(arguments);
        EXPECT_EQ(single.status, 1) << "the window would fail: " << ::testing::PrintToString(arguments);
        EXPECT_EQ(single.out, "");
        EXPECT_EQ(single.err, "Error failure: injected at SerialNumber #1\n");
    }
}

// The tool names the file a failure concerns; the window's text stays as it is.
TEST(DrivesTool, AFailureNamesItsFile)
{
    FakeDriveSystem system(everyKind());
    const DriveReader failing = [](const DriveRequest&) -> std::vector<DriveRecord> {
        throw SystemFailure(2, "2", "No such file or directory", "/proc/self/mountinfo");
    };
    const auto run = runDrivesTool(std::vector<std::string>{}, failing);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error 2: No such file or directory: /proc/self/mountinfo\n");
}

// Whatever fails, the tool says it as the window's message box does
// (qt/Form1ActivationTest.cpp): one text for the platform.
struct ProgramFailure : test::NamedCase {
    // Kept as a pointer so that one table can hold exceptions of unrelated types, even a thrown
    // int.
    std::exception_ptr failure;
    // The expected message without the newline that the tool adds.
    const char* text;
};

class ToolFailure : public ::testing::TestWithParam<ProgramFailure> {};

TEST_P(ToolFailure, IsToldInTheWindowsWords)
{
    const DriveReader failing
        = [](const DriveRequest&) -> std::vector<DriveRecord> { std::rethrow_exception(GetParam().failure); };
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"C"}, {"--json"}}) {
        const auto run = runDrivesTool(arguments, failing);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(GetParam().text) + "\n");
        EXPECT_EQ(run.err, std::string(numberedFailure(GetParam().failure).what()) + "\n") << "the window's text";
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, ToolFailure,
    ::testing::Values(
        ProgramFailure{"DriveService", std::make_exception_ptr(SystemFailure(ENOENT, "2", "No such file or directory")),
            "Error 2: No such file or directory"},
        ProgramFailure{"OutOfMemory", std::make_exception_ptr(std::bad_alloc()), "Error 12: Cannot allocate memory"},
        ProgramFailure{"SystemError",
            std::make_exception_ptr(std::system_error(EACCES, std::generic_category(), "opening")),
            "Error 13: Permission denied"},
        ProgramFailure{"AnyOtherException", std::make_exception_ptr(std::out_of_range("vector index 3")),
            "Error 131: State not recoverable (vector index 3)"},
        ProgramFailure{"NotAStdException", std::make_exception_ptr(42), "Error 131: State not recoverable"}),
    test::caseName);

TEST(DrivesTool, UsageErrorGivesTheUsageOnStandardErrorAndStatus2WithoutTheService)
{
    // An unknown option, two letters, a letter that is too long, and an unknown option after a
    // valid one.
    for (const std::vector<std::string>& arguments :
        {std::vector<std::string>{"--bogus"}, {"C", "D"}, {"CC"}, {"--json", "-x"}}) {
        FakeDriveSystem system(everyKind());
        const auto run = runTool(system, arguments);
        EXPECT_EQ(run.status, 2) << arguments.back();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("velquarin-drives: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(usageText()), std::string::npos) << run.err;
        // Creating a service is itself a logged call, so an empty log proves that the arguments
        // were rejected before that.
        EXPECT_TRUE(system.calls().empty()) << "the service was created";
    }
    FakeDriveSystem system(everyKind());
    EXPECT_EQ(runTool(system, {"--bogus"}).err,
        "velquarin-drives: unknown option '--bogus'\n"
        "Usage: velquarin-drives [--all] [--json] [LETTER]\n"
        "Try 'velquarin-drives --help' for more information.\n");
}

// What the terminal is shown of a command line: nothing that could change it
// or break the message's lines, and not the whole of a long argument.
TEST(DrivesTool, UsageErrorShowsTheArgumentPrintableAndCutShort)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"\x1b[2J\x1b[31mX"}, "velquarin-drives: '\\x1b[2J\\x1b[31mX' is not a drive letter\n"},
        {{"C\n"}, "velquarin-drives: 'C\\x0a' is not a drive letter\n"},
        {{"--\xe2\x80\xae"
          "nosj"},
            "velquarin-drives: unknown option '--\\xe2\\x80\\xaenosj'\n"},
        {{std::string(100000, 'A')},
            "velquarin-drives: '" + std::string(64, 'A') + "' (cut short, 100000 bytes) is not a drive letter\n"},
    };
    for (const auto& [arguments, firstLine] : cases) {
        FakeDriveSystem system(everyKind());
        const auto run = runTool(system, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, firstLine + usageText() + "Try 'velquarin-drives --help' for more information.\n");
    }
}

TEST(DrivesTool, HelpAndVersionGoToStandardOutputWithoutTheService)
{
    for (const auto& [argument, text] : {std::pair{"--help", helpText()}, std::pair{"-V", versionText()}}) {
        FakeDriveSystem system(everyKind());
        // The unknown option that follows would give status 2 by itself; help or version coming
        // first wins over it.
        const auto run = runTool(system, {argument, "--bogus"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, text);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(system.calls().empty());
    }
}

// What printToolResult wrote to a stream, and the status it gave.
std::string contentOf(std::FILE* stream)
{
    // The stream stands at its end after writing, and C requires a repositioning between writing
    // and reading.
    std::rewind(stream);
    std::string text;
    // The character is kept as an int so that a byte 0xff is not taken for EOF.
    for (int character = std::fgetc(stream); character != EOF; character = std::fgetc(stream))
        text += static_cast<char>(character);
    // Closes the stream, so the caller must neither read it again nor close it.
    std::fclose(stream);
    return text;
}

TEST(DrivesTool, PrintingWritesOutputAndErrorAndGivesTheStatus)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    // When both texts can be written, the status in the result is passed on unchanged.
    EXPECT_EQ(printToolResult({2, "listed\n", "usage\n"}, out, err), 2);
    EXPECT_EQ(contentOf(out), "listed\n");
    EXPECT_EQ(contentOf(err), "usage\n");
}

// Standard output on a full disk: the listing is lost, and that is a failure.
TEST(DrivesTool, OutputThatCannotBeWrittenIsAFailure)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"C"}, {"--help"}}) {
        FakeDriveSystem system(everyKind());
        std::FILE* full = std::fopen("/dev/full", "w");
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(full && err);
        EXPECT_EQ(printToolResult(runDrivesTool(arguments, walkOf(system)), full, err), 1);
        std::fclose(full);
        EXPECT_EQ(contentOf(err), "velquarin-drives: cannot write to standard output: No space left on device\n");
    }
}

// A platform's records that tell where each drive is mounted, as Linux's
// do, with texts from the system that are anything but tidy; serial numbers
// only where the request asks for them, as the services read them.
DriveReader mountedDrives(std::vector<DriveRecord> drives)
{
    return [drives = std::move(drives)](const DriveRequest& request) {
        std::vector<DriveRecord> asked;
        for (auto drive : drives) {
            if (!request.covers(drive.letter))
                continue;
            if (!request.asksSerialOf(drive.kind)) {
                drive.serial.reset();
                drive.mounted->serialFrom.reset();
            }
            asked.push_back(std::move(drive));
        }
        return asked;
    };
}

DriveRecord mountedDrive(std::string letter, std::int32_t kind, std::int32_t serial, MountedVolume mounted)
{
    return {std::move(letter), kind, serial, std::nullopt, std::move(mounted)};
}

// Columns line up on the terminal whatever the texts' characters are, and
// every cell the program names itself is one word, for awk and for /f.
TEST(DrivesTool, TableLinesUpByColumnsOnTheTerminalAndNamesAreOneWordEach)
{
    const auto read = mountedDrives({
        mountedDrive("C", FixedDrive, 1,
            {"filesystem id", "ext4", "/dev/\xe4\xb8\xad\xe6\x96\x87", "/mnt/\xe4\xb8\xad\xe6\x96\x87"}),
        mountedDrive("D", FixedDrive, 2, {"udev", "vfat", "/dev/e\xcc\x81t\xc3\xa9", "/mnt/e\xcc\x81t\xc3\xa9"}),
        mountedDrive("E", RamDisk, 3,
            {"udev", "tmpfs",
                "\xe2\x80\xae"
                "abc",
                "/mnt/\xe2\x80\xae"
                "abc"}),
    });
    EXPECT_EQ(runDrivesTool(std::vector<std::string>{}, read).out,
        "DRIVE  KIND      SERIAL  HEX        FROM           FSTYPE  SOURCE           MOUNTPOINT\n"
        "C      fixed     1       0000-0001  filesystem-id  ext4    /dev/\xe4\xb8\xad\xe6\x96\x87        "
        "/mnt/\xe4\xb8\xad\xe6\x96\x87\n"
        "D      fixed     2       0000-0002  udev           vfat    /dev/e\xcc\x81t\xc3\xa9         "
        "/mnt/e\xcc\x81t\xc3\xa9\n"
        "E      RAM-disk                                    tmpfs   \\xe2\\x80\\xaeabc  /mnt/\\xe2\\x80\\xaeabc\n");
    EXPECT_EQ(velquarin::test::evaluateJson(runDrivesTool(std::vector<std::string>{"--json", "--all"}, read).out,
                  "[(d['kind'], d['serialFrom'], d['mountPoint'].encode().hex()) for d in j['drives']]"),
        "[('fixed', 'filesystem id', '2f6d6e742fe4b8ade69687'), ('fixed', 'udev', '2f6d6e742f65cc8174c3a9'), "
        "('RAM disk', 'udev', '2f6d6e742fe280ae616263')]\n")
        << "JSON keeps its names, and the characters as they are";
}

TEST(DrivesTool, WhereDrivesAreMountedIsMoreColumnsAndMembers)
{
    const auto read = mountedDrives({
        mountedDrive("C", FixedDrive, 1, {"udev", "ext4", "/dev/sda1", "/"}),
        mountedDrive("D", OpticalDrive, 2, {"superblock", "iso9660", "/dev/sr0", "/media/cd\n\x1b[2Jrom \"x\" "}),
        mountedDrive("E", NetworkDrive, 3, {"filesystem id", "bad\xff", "server:/x", ""}),
    });
    EXPECT_EQ(runDrivesTool(std::vector<std::string>{}, read).out,
        "DRIVE  KIND     SERIAL  HEX        FROM  FSTYPE   SOURCE     MOUNTPOINT\n"
        "C      fixed    1       0000-0001  udev  ext4     /dev/sda1  /\n"
        "D      optical                           iso9660  /dev/sr0   /media/cd\\x0a\\x1b[2Jrom \"x\" \n"
        "E      network                           bad\\xff  server:/x\n");

    EXPECT_EQ(drivesOfJson(runDrivesTool(std::vector<std::string>{"--json", "--all"}, read).out),
        R"({"driveType": 2, "error": null, "fsType": "ext4", "kind": "fixed", "letter": "C", "mountPoint": "/", "serial": 1, "serialFrom": "udev", "serialHex": "0000-0001", "source": "/dev/sda1"}
{"driveType": 4, "error": null, "fsType": "iso9660", "kind": "optical", "letter": "D", "mountPoint": "/media/cd\n\u001b[2Jrom \"x\" ", "serial": 2, "serialFrom": "superblock", "serialHex": "0000-0002", "source": "/dev/sr0"}
{"driveType": 3, "error": null, "fsType": "bad\\xff", "kind": "network", "letter": "E", "mountPoint": "", "serial": 3, "serialFrom": "filesystem id", "serialHex": "0000-0003", "source": "server:/x"}
)");
    EXPECT_EQ(velquarin::test::evaluateJson(runDrivesTool(std::vector<std::string>{"--json"}, read).out,
                  "[d['serialFrom'] for d in j['drives']]"),
        "['udev', None, None]\n")
        << "no number read, so none came from anywhere";

    EXPECT_EQ(runDrivesTool(std::vector<std::string>{"C"}, read).out, "1\n")
        << "the single-drive form prints the serial alone";
}

} // namespace
} // namespace velquarin::tool
