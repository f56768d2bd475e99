// qdprop: plays the host program. Builds the record of a document, loads the property library,
// shows its windows (to a person on a display with --gui, else operated by a script) and reports
// what the library did; also shows and mends the host's catalogue.
#include <CLI/CLI.hpp>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "CatalogueCommands.h"
#include "Commands.h"
#include "UsageAdvice.h"
#include "platform/afx/WinApp.h"
#include "qdprop/Version.h"

namespace {

// The host program's application object: its main window hears what the library tells it.
class CHostApp : public CWinApp {};
// At namespace scope, so it is constructed before main and outlives each command main runs.
CHostApp theHostApp;

// This is text only: the statuses themselves come from main's returns and the Run functions, so a
// status changed there must be changed here too. The tool's help and the footers of file and
// folder share it.
constexpr const char* kExitStatuses =
    "Exit status: 0 done, 1 an expect action failed (exif: no Exif data), 2 bad input (nothing\n"
    "written; also a command line that is none, or real windows without a display), 3 the script\n"
    "ended while a window was open, 4 the library could not be loaded, the JSON report not\n"
    "written (the summary is printed) or the catalogue not changed, 5 stored but some fields\n"
    "conflicted.";

// Adds the options that file and folder have in common. CLI11 keeps references to the fields of
// `o` and writes them during the parse, so `o` must outlive it. With memoEdit false,
// --allow-memo-edit is not defined, and using it is a parse error.
void AddRunOptions(CLI::App* command, RunOptions& o, bool memoEdit = true) {
    command->add_option("--record", o.recordFile,
                        "JSON object of record fields that replace what the tool fills in "
                        "(a --json report or catalogue show's output too)");
    command->add_option("--json", o.jsonFile,
                        "write the result, the record, the messages, the message boxes, the "
                        "catalogue's conflicts and the memo file here");
    command->add_option("--script", o.scriptFile,
                        "actions that operate the windows, one a line (- for standard input); "
                        "without one every window is dumped and closed: a sheet page by page and "
                        "cancelled, a message box answered with its default button");
    command->add_flag("--gui", o.gui,
                      "a person operates real windows (needs a display; not with --script)");
    command->add_option("--screenshot", o.screenshotDir,
                        "write a PNG of the window on top here at every dump (dump-01.png, ...)");
    if (memoEdit) {
        // Values other than 0 and 1 are refused during the parse, before a command runs.
        command->add_option("--allow-memo-edit", o.allowMemoEdit, "0 makes the memo read-only")
            ->check(CLI::IsMember({0, 1}));
    }
}

}  // namespace

// Declares the commands, parses once, then runs the one command that was named. The variables
// declared between the commands are where the parser stores its results, by reference, so they
// must stay alive and in place until app.parse returns.
int main(int argc, char** argv) {
    // Takes the locale from the environment; without this the process stays in the "C" locale, and
    // the C library's multibyte conversions would not follow the user's character set.
    std::setlocale(LC_ALL, "");
    // Named, so the usage line says "qdprop" however the tool was started.
    CLI::App app{"qdprop: plays the host program of the property library.\n"
                 "Shows a document's property sheet or a folder's property dialog (operated by a\n"
                 "script, or by a person with --gui), prints a picture's Exif report or the host\n"
                 "profile's files, and keeps the host's catalogue of records.",
                 "qdprop"};
    // Exactly one command: none is a parse error. Once one is found the limit is reached, so in
    // "qdprop help file" the word "file" is left as an argument of help.
    app.require_subcommand(1);
    app.footer(std::string("'qdprop help COMMAND' (or 'qdprop COMMAND --help') prints a command's "
                           "arguments and options.\n") +
               kExitStatuses);
    app.set_version_flag("--version", std::string("qdprop ") + QDPROP_VERSION_STRING,
                         "print the version and exit");
    // Stays empty when neither --profile nor the environment variable gives a value; an option on
    // the command line wins over the variable.
    std::string profileFolder;
    app.add_option("--profile", profileFolder,
                   "host profile folder (created from the default profile when missing); "
                   "default $QDPROP_PROFILE, else $XDG_CONFIG_HOME/qdprop/profile or "
                   "~/.config/qdprop/profile")
        ->envname("QDPROP_PROFILE");

    std::string showPath;
    CLI::App* showCommand = app.add_subcommand(
        "show", "Show a file's property sheet or a folder's property dialog in real windows");
    showCommand->add_option("PATH", showPath, "the file or folder: a drive path (C:\\...) or a Linux path")
        ->required();
    // Passes options this command does not know up to the tool, so --profile also works after the
    // command, as in "qdprop show PATH --profile DIR".
    showCommand->fallthrough();

    RunOptions fileOptions;
    CLI::App* file = app.add_subcommand("file", "Show the property sheet of one document");
    file->add_option("PATH", fileOptions.path,
                     "the document: a drive path (C:\\...), a Linux path or a server path (srv/...)")
        ->required();
    AddRunOptions(file, fileOptions);
    file->add_flag("--host-image", fileOptions.hostImage,
                   "hand the library the host's decoded image of the picture (pImage)");
    file->add_flag("--host-bitmap", fileOptions.hostBitmap,
                   "hand the library the host's bitmap of the picture (hDib)");
    file->fallthrough();
    file->footer(std::string("Also: --profile DIR (before or after the command).\n") + kExitStatuses);

    RunOptions folderOptions;
    CLI::App* folder = app.add_subcommand("folder", "Show the folder property dialog of one folder");
    folder->add_option("PATH", folderOptions.path, "the folder: a drive path (C:\\...) or a Linux path")
        ->required();
    AddRunOptions(folder, folderOptions, false);
    folder->fallthrough();
    // Copies the text at this moment, so file's footer has to be set earlier.
    folder->footer(file->get_footer());

    std::string exifPath;
    CLI::App* exifCommand = app.add_subcommand(
        "exif", "Print a picture's Exif report as the EXIF page shows it (exit 1: no Exif data)");
    exifCommand->add_option("PATH", exifPath, "the picture: a drive path or a Linux path")->required();
    // Here --json is a flag that selects the output form, while for file and folder it takes the
    // name of a file to write.
    bool exifJson = false;
    exifCommand->add_flag("--json", exifJson,
                          "a JSON array of {\"tag\", \"label\", \"value\"} in the report's order");
    exifCommand->fallthrough();

    CLI::App* profile = app.add_subcommand("profile", "Print the host profile's files and folders");
    profile->fallthrough();

    CLI::App* catalogue = app.add_subcommand(
        "catalogue", "List, show, move or forget the records the host keeps in its catalogue");
    // "catalogue" alone is a parse error, so the dispatch below tests only its four commands and
    // never catalogue itself.
    catalogue->require_subcommand(1);
    catalogue->fallthrough();
    bool listJson = false;
    CLI::App* list = catalogue->add_subcommand(
        "list", "One record a line: path, kind, title, the fields it stores");
    list->add_flag("--json", listJson, "one JSON object a line");
    // Shared by show and forget, which works because only one of them can be named in a run.
    std::string cataloguePath;
    CLI::App* show = catalogue->add_subcommand(
        "show", "The stored record as JSON, as --record takes it");
    show->add_option("PATH", cataloguePath, "the document or folder")->required();
    std::string moveFrom;
    std::string moveTo;
    CLI::App* move = catalogue->add_subcommand(
        "move", "A document or folder moved outside the host keeps its record and voice memo");
    move->add_option("OLD", moveFrom, "where it was")->required();
    move->add_option("NEW", moveTo, "where it is now")->required();
    CLI::App* forget = catalogue->add_subcommand("forget", "Remove the record of a document or folder");
    forget->add_option("PATH", cataloguePath, "the document or folder")->required();
    // Options climb one level at a time: --profile after "catalogue list" passes from list to
    // catalogue to the tool, so both levels need fallthrough.
    for (CLI::App* sub : {list, show, move, forget}) {
        sub->fallthrough();
    }

    // Empty for a plain "qdprop help", which prints the help of the tool itself.
    std::vector<std::string> helpWords;
    CLI::App* help = app.add_subcommand("help", "Print the help of the tool or of one command");
    help->add_option("COMMAND", helpWords, "the command (catalogue and one of its commands)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --version
        // CLI::Success derives from CLI::ParseError, so it must be caught first, or --help and
        // --version would be reported as bad input. app.exit prints the requested text and returns
        // 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Skips argv[0], since the advice expects only the arguments after the program's name.
        std::cerr << "qdprop: " << UsageAdvice(app, std::vector<std::string>(argv + 1, argv + argc), e.what())
                  << "\n";
        return kExitBadInput;
    }

    try {
        // An App converts to true once the parse has met its command, so at most one of these
        // tests holds.
        if (*help) {
            std::cout << HelpOfCommand(app, helpWords);
            return 0;
        }
        if (*showCommand) {
            return RunShow(profileFolder, showPath);
        }
        if (*file) {
            // Copied only now because --profile belongs to the tool, not to the options of file,
            // and its value is known only after the parse.
            fileOptions.profile = profileFolder;
            return RunFile(fileOptions);
        }
        if (*folder) {
            folderOptions.profile = profileFolder;
            return RunFolder(folderOptions);
        }
        if (*exifCommand) {
            return RunExif(profileFolder, exifPath, exifJson ? ExifForm::Json : ExifForm::Text);
        }
        if (*profile) {
            return RunProfile(profileFolder);
        }
        if (*list) {
            return RunCatalogueList(profileFolder, listJson);
        }
        if (*show) {
            return RunCatalogueShow(profileFolder, cataloguePath);
        }
        if (*move) {
            return RunCatalogueMove(profileFolder, moveFrom, moveTo);
        }
        if (*forget) {
            return RunCatalogueForget(profileFolder, cataloguePath);
        }
    } catch (const BadInput& e) {
        // Stands before the general handler so that bad input found while a command runs, such as
        // an unknown word after help, ends with the same status as a refused command line.
        std::cerr << "qdprop: " << e.what() << "\n";
        return kExitBadInput;
    } catch (const std::exception& e) {
        // Other standard exceptions end here with their message and a failure status, instead of
        // terminating the process.
        std::cerr << "qdprop: " << e.what() << "\n";
        return kExitFailure;
    }
    // Not reached after a successful parse, since the command limits above guarantee that one of
    // the branches returns.
    return 0;
}
