// Where a document's voice memo lives: in the profile's memo folder ([Host] MemoFolder), under
// the document's file name and a hash of its path without regard to case, unless the catalogue
// names another file for the document (a memo kept through a move, or named through another
// path of the same file).
#pragma once

#include <string>

// The memo file the naming rule gives for a document path; empty without a memo folder.
std::wstring MemoFileByRule(const std::wstring& documentPath);
// The memo file the catalogue names for the document, else the rule's. A catalogue that is
// missing or cannot be read leaves the rule to answer.
std::wstring MemoFileOf(const std::wstring& documentPath);
