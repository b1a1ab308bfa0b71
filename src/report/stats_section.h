#pragma once

#include <string>

#include "report/figures.h"

// The statistics' pieces of a person's section: the share right with its
// interval and its chance by guessing, and the moods' unbiased hit rates.
namespace report {

// Two paragraphs: a sentence each, and the figures beside them. Empty
// without answer rows in the period.
std::string share_paragraphs(const PersonFigures& person);

// A chart of Hu per mood with a sentence on what it means.
std::string hu_part(const PersonFigures& person, const Vocabulary& vocabulary);

}  // namespace report
