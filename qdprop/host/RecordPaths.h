// The paths formed from a record's folder and name.
#pragma once

#include "qdprop/FilePropRecord.h"

// strFolder followed directly by strName: strFolder of a local document ends with "\".
CString LocalFullPath(const FilePropRecord& record);
// strFolder + "/" + strName, for a server document; a strFolder that ends with "/" is followed
// directly by strName.
CString ServerPath(const FilePropRecord& record);
// strFolder without one trailing separator, then "\" (or "/" when strFolder holds a "/"
// anywhere), then strName.
CString PreviewPath(const FilePropRecord& record);
