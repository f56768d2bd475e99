// Where a document's voice memo lives: in the profile's memo folder ([Host] MemoFolder), under
// the document's file name and a hash of its path without regard to case, unless the catalogue
// names another file for the document (a memo kept through a move, or named through another
// path of the same file).
#pragma once

#include <string>

// The memo file the naming rule gives for a document path; empty without a memo folder.
std::wstring MemoFileByRule(const std::wstring& documentPath);
// The rule's memo file of the path as given; when there is none, but one of the document's
// drive path (the path the catalogue shows) is there, that one: a memo stored through one path
// of a document is found through the others.
std::wstring StoredMemoFileByRule(const std::wstring& documentPath);
// Whether the memo file (a drive path) is there.
bool MemoFileExists(const std::wstring& memoFile);
// The memo file the catalogue names for the document, else StoredMemoFileByRule's. A catalogue
// that is missing or cannot be read leaves the rule to answer.
std::wstring MemoFileOf(const std::wstring& documentPath);
