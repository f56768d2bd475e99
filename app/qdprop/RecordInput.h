// What --record accepts: a record object, or what --json wrote (the whole report, whose
// "record" member is the record). The members that are only reported, hDib and pImage, are
// dropped, so a report can be fed back as it is.
#pragma once

#include <nlohmann/json.hpp>

// The record object of the input; anything that is not an object comes back as it is, for the
// record's own checks to refuse.
nlohmann::json RecordOfInput(const nlohmann::json& input);
