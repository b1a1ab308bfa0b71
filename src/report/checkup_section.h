#pragma once

#include <string>

#include "report/figures.h"

// The check-ups in a person's section: the change from the first to the
// latest, each check-up's share with the trained people's faces beside the
// face never trained on, the latest per mood, and the check-ups' mix-ups.
namespace report {

// Empty when the person has taken no check-up.
std::string checkups_part(const PersonFigures& person, const Vocabulary& vocabulary);

}  // namespace report
