#pragma once

#include "report/figures.h"
#include "report/tally.h"

// The training's answers of the period weighed as a clinician would: per
// mood the unbiased hit rate, the share right with its interval, and how
// likely that share is by guessing among the moods each question offered.
namespace report {

void add_training_statistics(PersonFigures& figures, const AnswerTally& answers);

}  // namespace report
