#include "report/chance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace report {

namespace {

// Terms below this are dropped from the ends of a distribution: far beyond
// any probability worth a sentence, and what keeps years of answers cheap
// (the kept part is some 80 standard deviations wide).
constexpr double NEGLIGIBLE = 1e-300;

// A distribution over whole numbers from `first` on.
struct Spread {
    long long first = 0;
    std::vector<double> p;
};

Spread binomial_spread(long long n, double chance) {
    if (n <= 0 || chance <= 0) return {0, {1.0}};
    if (chance >= 1) return {n, {1.0}};
    // From the mode outwards by the ratio of neighbouring terms, starting at
    // the mode's own value: no term is ever the difference of big numbers.
    const auto mode = std::clamp(static_cast<long long>(std::floor(static_cast<double>(n + 1) * chance)), 0LL, n);
    const double log_mode = std::lgamma(static_cast<double>(n) + 1) - std::lgamma(static_cast<double>(mode) + 1) -
                            std::lgamma(static_cast<double>(n - mode) + 1) +
                            static_cast<double>(mode) * std::log(chance) +
                            static_cast<double>(n - mode) * std::log1p(-chance);
    const double odds = chance / (1 - chance);
    std::vector<double> below;  // mode - 1, mode - 2, ...
    double term = std::exp(log_mode);
    for (long long i = mode; i > 0 && term > NEGLIGIBLE; --i) {
        term *= static_cast<double>(i) / static_cast<double>(n - i + 1) / odds;
        below.push_back(term);
    }
    while (!below.empty() && below.back() <= NEGLIGIBLE) below.pop_back();
    Spread s{mode - static_cast<long long>(below.size()), {}};
    s.p.assign(below.rbegin(), below.rend());
    term = std::exp(log_mode);
    s.p.push_back(term);
    for (long long i = mode; i < n; ++i) {
        term *= static_cast<double>(n - i) / static_cast<double>(i + 1) * odds;
        if (term <= NEGLIGIBLE) break;
        s.p.push_back(term);
    }
    return s;
}

Spread convolve(const Spread& a, const Spread& b) {
    Spread out{a.first + b.first, std::vector<double>(a.p.size() + b.p.size() - 1, 0.0)};
    for (std::size_t i = 0; i < a.p.size(); ++i) {
        for (std::size_t j = 0; j < b.p.size(); ++j) out.p[i + j] += a.p[i] * b.p[j];
    }
    std::size_t lead = 0;
    while (lead + 1 < out.p.size() && out.p[lead] <= NEGLIGIBLE) ++lead;
    while (out.p.size() > lead + 1 && out.p.back() <= NEGLIGIBLE) out.p.pop_back();
    out.p.erase(out.p.begin(), out.p.begin() + static_cast<std::ptrdiff_t>(lead));
    out.first += static_cast<long long>(lead);
    return out;
}

}  // namespace

double chance_at_least(long long right, const std::vector<ChanceGroup>& groups) {
    if (right <= 0) return 1.0;
    // Answers of the same chance are one binomial: a few groups, however many answers.
    std::vector<ChanceGroup> merged;
    long long answers = 0;
    for (const ChanceGroup& g : groups) {
        if (g.answers <= 0) continue;
        answers += g.answers;
        const auto same = std::find_if(merged.begin(), merged.end(),
                                       [&](const ChanceGroup& m) { return m.chance == g.chance; });
        if (same == merged.end()) {
            merged.push_back(g);
        } else {
            same->answers += g.answers;
        }
    }
    if (right > answers) return 0.0;
    // All groups but the largest are convolved; the largest then only needs
    // its tail sums: P(X >= right) = sum over i of P(rest = i) P(largest >= right - i).
    // That keeps a centre's years of answers (two groups of some 500 000) linear.
    std::sort(merged.begin(), merged.end(),
              [](const ChanceGroup& a, const ChanceGroup& b) { return a.answers < b.answers; });
    Spread rest{0, {1.0}};
    for (std::size_t g = 0; g + 1 < merged.size(); ++g) {
        rest = convolve(rest, binomial_spread(merged[g].answers, merged[g].chance));
    }
    const Spread largest = binomial_spread(merged.back().answers, merged.back().chance);
    // at_least[j]: P(largest >= largest.first + j), the smallest terms added first.
    std::vector<double> at_least(largest.p.size() + 1, 0.0);
    for (std::size_t j = largest.p.size(); j-- > 0;) at_least[j] = at_least[j + 1] + largest.p[j];
    const auto tail_of_largest = [&](long long k) {
        const long long j = k - largest.first;
        if (j <= 0) return 1.0;
        return j >= static_cast<long long>(largest.p.size()) ? 0.0 : at_least[static_cast<std::size_t>(j)];
    };
    double tail = 0;
    for (std::size_t i = rest.p.size(); i-- > 0;) {
        tail += rest.p[i] * tail_of_largest(right - rest.first - static_cast<long long>(i));
    }
    return std::min(tail, 1.0);
}

double binomial_at_least(long long right, long long answers, double chance) {
    return chance_at_least(right, {{chance, answers}});
}

double mcnemar_exact(long long gained, long long lost) {
    const long long changed = gained + lost;
    if (changed <= 0) return 1.0;
    // P(X <= fewer) for X ~ B(changed, 1/2) is P(X >= changed - fewer) by symmetry.
    const long long fewer = std::min(gained, lost);
    return std::min(1.0, 2 * binomial_at_least(changed - fewer, changed, 0.5));
}

}  // namespace report
