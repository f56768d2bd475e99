/*
 * Looks up a fixed text by its SystemText value and the person's language. The table has one row
 * per text and one column per language; SystemTextOf finds the row, and LanguageColumn picks the
 * column from UserLanguages(). Nothing is cached, so the environment is read again at each lookup.
 * Placeholders such as "%1" and the "&" marks are returned as they stand, for the caller to deal
 * with.
 */
#include "SystemTexts.h"

#include <string>
#include <vector>

#include "UserLanguages.h"

namespace win32 {

namespace {

// The position here is the column in Row::words. A new language needs an entry here, a larger
// words array and a text in each row, all in the same order; a row left short would hold a null
// pointer in that column.
constexpr const char* kLanguages[] = {"en", "de", "fr", "ja"};

// One text in all languages. Rows are found by their text value, so their order in the table is
// free.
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
    {SystemText::LocalDisk, {L"Local Disk", L"Lokaler Datenträger", L"Disque local", L"ローカル ディスク"}},
    {SystemText::CdDrive, {L"CD Drive", L"CD-Laufwerk", L"Lecteur CD", L"CD ドライブ"}},
    {SystemText::NameEmpty, {L"Type a name for the folder.", L"Geben Sie einen Namen für den Ordner ein.", L"Tapez un nom pour le dossier.", L"フォルダーの名前を入力してください。"}},
    {SystemText::NameReservedCharacter, {L"\"%1\" cannot be a folder name: a name may not contain any of %2", L"\"%1\" kann kein Ordnername sein: Ein Name darf keines dieser Zeichen enthalten: %2", L"\"%1\" ne peut pas être un nom de dossier : un nom ne peut contenir aucun de ces caractères : %2", L"「%1」はフォルダー名にできません。名前に次の文字は使えません: %2"}},
    {SystemText::NameDots, {L"\"%1\" cannot be a folder name.", L"\"%1\" kann kein Ordnername sein.", L"\"%1\" ne peut pas être un nom de dossier.", L"「%1」はフォルダー名にできません。"}},
    {SystemText::NameTrailingDotOrSpace, {L"\"%1\" cannot be a folder name: a name may not end with a dot or a space.", L"\"%1\" kann kein Ordnername sein: Ein Name darf nicht auf einen Punkt oder ein Leerzeichen enden.", L"\"%1\" ne peut pas être un nom de dossier : un nom ne peut pas se terminer par un point ou une espace.", L"「%1」はフォルダー名にできません。名前の最後にピリオドや空白は使えません。"}},
    {SystemText::NameDevice, {L"\"%1\" is a name the system keeps for a device. Choose another name.", L"\"%1\" ist ein Gerätename des Systems. Wählen Sie einen anderen Namen.", L"\"%1\" est un nom réservé à un périphérique. Choisissez un autre nom.", L"「%1」はデバイス用の名前です。別の名前を選んでください。"}},
    {SystemText::NameTaken, {L"There is already a folder or file named \"%1\" here. Choose another name.", L"Hier gibt es schon einen Ordner oder eine Datei namens \"%1\". Wählen Sie einen anderen Namen.", L"Il existe déjà un dossier ou un fichier nommé \"%1\" ici. Choisissez un autre nom.", L"ここには「%1」という名前のフォルダーかファイルが既にあります。別の名前を選んでください。"}},
    {SystemText::NameTooLong, {L"With the name \"%1\" the folder's path would be too long.", L"Mit dem Namen \"%1\" würde der Pfad des Ordners zu lang.", L"Avec le nom \"%1\", le chemin du dossier serait trop long.", L"「%1」という名前ではフォルダーのパスが長すぎます。"}},
    {SystemText::RenameFailed, {L"The folder could not be renamed to \"%1\".", L"Der Ordner konnte nicht in \"%1\" umbenannt werden.", L"Le dossier n'a pas pu être renommé en \"%1\".", L"フォルダーの名前を「%1」に変更できませんでした。"}},
};
// clang-format on

size_t LanguageColumn() {
    // The person's order decides, not the table's: for "es", "fr", "en" the first match is "fr",
    // column 2. The comparison is exact, which works because UserLanguages() gives lower-case
    // codes.
    for (const std::string& language : UserLanguages()) {
        for (size_t i = 0; i < std::size(kLanguages); ++i) {
            if (language == kLanguages[i]) {
                return i;
            }
        }
    }
    // Column 0 is English, so "en" must stay first in kLanguages.
    return 0;
}

}  // namespace

const wchar_t* SystemTextOf(SystemText text) {
    for (const Row& row : kTexts) {
        if (row.text == text) {
            return row.words[LanguageColumn()];
        }
    }
    // A value without a row gives an empty string, so the result is never null as long as the rows
    // are complete.
    return L"";
}

}  // namespace win32
