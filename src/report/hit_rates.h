#pragma once

#include <optional>
#include <vector>

// Per mood, how often it was recognised, with and without the bias of
// choosing its word often. Someone who answers "슬픔" to every face gets
// every sad face right; the unbiased hit rate Hu (Wagner, 1993) also
// counts how often that word was chosen for other faces:
//   Hu = hits² / (faces of that mood shown × times its word was chosen).
namespace report {

struct MoodHits {
    long long shown = 0;   // faces of this mood answered
    long long hits = 0;    // of them, named right
    long long chosen = 0;  // times its word was the answer, for any face

    // hits / shown; nothing when none was shown.
    std::optional<double> hit_rate() const;
    // Nothing when none was shown; 0 when none was named right, including
    // when the word was never chosen.
    std::optional<double> hu() const;
};

// From a confusion table [shown][chosen] of as many moods each way.
std::vector<MoodHits> mood_hits(const std::vector<std::vector<long long>>& confusion);

}  // namespace report
