// qdprop: plays the host program. Builds the record of a document, loads the property library,
// shows its windows (to a person on a display with --gui, else operated by a script) and reports
// what the library did; also shows and mends the host's catalogue.
#include <CLI/CLI.hpp>
#include <clocale>
#include <iostream>

#include "CatalogueCommands.h"
#include "Commands.h"
#include "platform/afx/WinApp.h"

namespace {

// The host program's application object: its main window hears what the library tells it.
class CHostApp : public CWinApp {};
CHostApp theHostApp;

constexpr const char* kRunFooter =
    "Also: --profile DIR (before or after the command).\n"
    "Exit status: 0 done, 1 an expect action failed, 2 bad input (nothing written),\n"
    "3 the script ended while a window was open, 4 the library could not be loaded, the JSON\n"
    "report not written (the summary is printed) or the catalogue not changed, 5 stored but\n"
    "some fields conflicted.";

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
        command->add_option("--allow-memo-edit", o.allowMemoEdit, "0 makes the memo read-only")
            ->check(CLI::IsMember({0, 1}));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    CLI::App app{"qdprop: plays the host program of the property library.\n"
                 "Shows a document's property sheet or a folder's property dialog (operated by a\n"
                 "script, or by a person with --gui), prints a picture's Exif report or the host\n"
                 "profile's files, and keeps the host's catalogue of records."};
    app.require_subcommand(1);
    std::string profileFolder;
    app.add_option("--profile", profileFolder,
                   "host profile folder (created from the default profile when missing); "
                   "default $QDPROP_PROFILE, else $XDG_CONFIG_HOME/qdprop/profile or "
                   "~/.config/qdprop/profile")
        ->envname("QDPROP_PROFILE");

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
    file->footer(kRunFooter);

    RunOptions folderOptions;
    CLI::App* folder = app.add_subcommand("folder", "Show the folder property dialog of one folder");
    folder->add_option("PATH", folderOptions.path, "the folder: a drive path (C:\\...) or a Linux path")
        ->required();
    AddRunOptions(folder, folderOptions, false);
    folder->fallthrough();
    folder->footer(kRunFooter);

    std::string exifPath;
    CLI::App* exifCommand = app.add_subcommand(
        "exif", "Print a picture's Exif report as the EXIF page shows it (exit 1: no Exif data)");
    exifCommand->add_option("PATH", exifPath, "the picture: a drive path or a Linux path")->required();
    exifCommand->fallthrough();

    CLI::App* profile = app.add_subcommand("profile", "Print the host profile's files and folders");
    profile->fallthrough();

    CLI::App* catalogue = app.add_subcommand(
        "catalogue", "List, show, move or forget the records the host keeps in its catalogue");
    catalogue->require_subcommand(1);
    catalogue->fallthrough();
    bool listJson = false;
    CLI::App* list = catalogue->add_subcommand(
        "list", "One record a line: path, kind, title, the fields it stores");
    list->add_flag("--json", listJson, "one JSON object a line");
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
    for (CLI::App* sub : {list, show, move, forget}) {
        sub->fallthrough();
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitBadInput;
    }

    try {
        if (*file) {
            fileOptions.profile = profileFolder;
            return RunFile(fileOptions);
        }
        if (*folder) {
            folderOptions.profile = profileFolder;
            return RunFolder(folderOptions);
        }
        if (*exifCommand) {
            return RunExif(profileFolder, exifPath);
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
        std::cerr << "qdprop: " << e.what() << "\n";
        return kExitBadInput;
    } catch (const std::exception& e) {
        std::cerr << "qdprop: " << e.what() << "\n";
        return kExitFailure;
    }
    return 0;
}
