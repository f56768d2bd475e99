#include "SystemTexts.h"

#include <string>
#include <vector>

#include "UserLanguages.h"

namespace win32 {

namespace {

constexpr const char* kLanguages[] = {"en", "de", "fr", "ja"};

struct Row {
    SystemText text;
    const wchar_t* words[4];  // in the order of kLanguages
};

// clang-format off
constexpr Row kTexts[] = {
    {SystemText::Ok, {L"OK", L"OK", L"OK", L"OK"}},
    {SystemText::Cancel, {L"Cancel", L"Abbrechen", L"Annuler", L"キャンセル"}},
    {SystemText::Apply, {L"&Apply", L"Ü&bernehmen", L"&Appliquer", L"適用(&A)"}},
    {SystemText::Yes, {L"&Yes", L"&Ja", L"&Oui", L"はい(&Y)"}},
    {SystemText::No, {L"&No", L"&Nein", L"&Non", L"いいえ(&N)"}},
    {SystemText::OpenCaption, {L"Open", L"Öffnen", L"Ouvrir", L"開く"}},
    {SystemText::OpenButton, {L"&Open", L"Ö&ffnen", L"&Ouvrir", L"開く(&O)"}},
    {SystemText::SaveAsCaption, {L"Save As", L"Speichern unter", L"Enregistrer sous", L"名前を付けて保存"}},
    {SystemText::SaveButton, {L"&Save", L"&Speichern", L"&Enregistrer", L"保存(&S)"}},
    {SystemText::BrowseForFolder, {L"Browse For Folder", L"Ordner suchen", L"Rechercher un dossier", L"フォルダーの参照"}},
    {SystemText::MakeNewFolder, {L"&Make New Folder", L"&Neuer Ordner", L"&Nouveau dossier", L"新規フォルダー(&M)"}},
    {SystemText::NewFolder, {L"New Folder", L"Neuer Ordner", L"Nouveau dossier", L"新しいフォルダー"}},
};
// clang-format on

size_t LanguageColumn() {
    for (const std::string& language : UserLanguages()) {
        for (size_t i = 0; i < std::size(kLanguages); ++i) {
            if (language == kLanguages[i]) {
                return i;
            }
        }
    }
    return 0;
}

}  // namespace

const wchar_t* SystemTextOf(SystemText text) {
    for (const Row& row : kTexts) {
        if (row.text == text) {
            return row.words[LanguageColumn()];
        }
    }
    return L"";
}

}  // namespace win32
