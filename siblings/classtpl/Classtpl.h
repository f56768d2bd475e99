// The classification library, loaded at run time by those who need it (LoadLibraryW
// "Classtpl.dll"). Its templates are the files of the host profile's Templates folder, one
// file each; names that start with "." are not templates.
#pragma once

extern "C" {
// The number of classification templates; 0 when the folder is missing or empty.
int Category_GetCategoryTemplateCount();
}
