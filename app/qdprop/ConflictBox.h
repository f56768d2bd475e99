// The question a person gets when OK's store kept another run's value of some field: a message
// box of the window model (so the view shows it like every other, and a script answers it),
// naming each field, the value kept and the person's own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The box's text for `conflicts` (as CatalogueSession::Store gives them) of the document or
// folder `path`: what another run did, and each field with the value kept and the person's.
std::wstring ConflictBoxText(const nlohmann::ordered_json& conflicts, const std::string& path);
// Shows the box to the desktop's agent; true when the answer is to store the person's values
// after all (Yes), false to keep the other run's (No, or a box nobody answered).
bool AskToStoreYours(const nlohmann::ordered_json& conflicts, const std::string& path);
