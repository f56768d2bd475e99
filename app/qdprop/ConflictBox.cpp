/*
 * Turns the conflicts of one store into a message box and its answer into a bool. ConflictBoxText
 * opens with a sentence chosen by the first conflict's reason, adds a line per conflict through
 * LabelOf and Shown, and ends with a question that fits the reason. AskToStoreYours only shows the
 * text and compares the answer; storing is left to the caller.
 */
#include "ConflictBox.h"

#include "platform/afx/Desktop.h"
#include "platform/win32/DriveNamespace.h"

namespace {

struct FieldLabel {
    const char* field;
    const char* label;
};

// The record's fields as the pages label them.
constexpr FieldLabel kLabels[] = {
    {"strTitle", "Title"},          {"strAuthor", "Authors"},
    {"strKeywords", "Keywords"},    {"strMemo", "Memo"},
    {"strYear", "Year"},            {"strMonth", "Month"},
    {"strDay", "Day"},              {"strCategoryType", "Category type"},
    {"nHeight", "Size"},            {"strModYear", "Modified year"},
    {"strModMonth", "Modified month"}, {"strModDay", "Modified day"},
};

// A long memo would make the box taller than the screen: its start names it well enough.
constexpr size_t kShownCharacters = 120;

// A field without a label here appears under its own name instead of being dropped.
std::string LabelOf(const std::string& field) {
    for (const FieldLabel& l : kLabels) {
        if (field == l.field) {
            return l.label;
        }
    }
    return field;
}

// Values that are not strings are shown as their JSON text, so the number 3 reads as 3 in quotes.
// Line breaks and tabs become spaces, which keeps each conflict on one line.
std::wstring Shown(const nlohmann::json& value) {
    std::wstring text = win32::Widen(value.is_string() ? value.get<std::string>() : value.dump());
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n' || c == L'\t') {
            c = L' ';
        }
    }
    // A text of 120 characters stays whole; one of 121 is cut to 120 and gets an ellipsis.
    if (text.size() > kShownCharacters) {
        text = text.substr(0, kShownCharacters) + L"\u2026";
    }
    return L"\u201C" + text + L"\u201D";
}

}  // namespace

std::wstring ConflictBoxText(const nlohmann::ordered_json& conflicts, const std::string& path) {
    // One store's conflicts share their reason: fields another run changed, or the record itself.
    const std::string reason = conflicts.empty() ? "changed" : conflicts[0].value("reason", "changed");
    const std::wstring where = win32::Widen(path);
    std::wstring text = L"While this window was open, another run ";
    // This case needs a string movedTo in the first conflict; the other reasons do not read it.
    if (reason == "moved") {
        text += L"moved the record of " + where + L" to " +
                win32::Widen(conflicts[0]["movedTo"].get<std::string>()) +
                L", so none of your changes was stored:\n";
    } else if (reason == "forgotten") {
        text += L"forgot the record of " + where + L", so none of your changes was stored:\n";
    } else if (reason == "replaced") {
        text += L"forgot the record of " + where +
                L", and the path has another record now; none of your changes was stored:\n";
    } else {
        text += L"changed " + std::wstring(conflicts.size() == 1 ? L"a field" : L"fields") + L" of " +
                where + L" that you changed too:\n";
    }
    for (const auto& c : conflicts) {
        text += L"\n" + win32::Widen(LabelOf(c["field"].get<std::string>())) + L": ";
        // With null there is no kept value to show, and the line has only the person's. With 2001
        // stored and 2002 typed it reads: Year: kept “2001”, yours “2002”.
        if (!c["stored"].is_null()) {
            text += L"kept " + Shown(c["stored"]) + L", ";
        }
        text += L"yours " + Shown(c["yours"]);
    }
    text += reason == "changed"
                ? L"\n\nStore your values instead? Yes stores yours, No keeps the other run's."
                : L"\n\nStore your values under " + where + L" after all? Yes stores yours, No stores "
                  L"nothing.";
    return text;
}

bool AskToStoreYours(const nlohmann::ordered_json& conflicts, const std::string& path) {
    return CDesktop::Instance().MessageBox(ConflictBoxText(conflicts, path).c_str(), L"QDProp",
                                           MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
