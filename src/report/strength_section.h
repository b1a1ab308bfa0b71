#pragma once

#include <string>

#include "report/figures.h"

// A resident's face strengths in their section: where each mood stands now,
// how far it has come week by week or month by month as a chart, and the
// share right at each period's strengths.
namespace report {

// Empty for a guest and for a person with no strengths.
std::string strength_part(const PersonFigures& person, const Vocabulary& vocabulary);

}  // namespace report
