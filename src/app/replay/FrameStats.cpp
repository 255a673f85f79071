/*
 * Collects one entry per frame and turns the lot into benchmark figures. add() appends to three
 * parallel vectors, so one index means one frame in all of them; summary() sorts a copy, which
 * leaves the recorded order intact for writeCsv(). Counts below zero mean "not measured" and stay
 * out of the averages.
 */
#include "app/replay/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

namespace bl {
namespace {

// The mean and the largest of the values counted (not negative); -1 for
// both when none was.
struct Counted {
  double mean = -1;
  int most = -1;
};
Counted counted(const std::vector<int>& values) {
  Counted c;
  double total = 0;
  size_t n = 0;
  for (int v : values) {
    // Skipping the negative marks keeps them out of the mean: {-1, 100, 200} gives mean 150 and
    // most 200.
    if (v < 0) continue;
    total += v;
    ++n;
    c.most = std::max(c.most, v);
  }
  if (n) c.mean = total / static_cast<double>(n);
  return c;
}

}  // namespace

void FrameStats::add(double milliseconds, int drawCalls, int vertices) {
  ms_.push_back(milliseconds);
  draws_.push_back(drawCalls);
  vertices_.push_back(vertices);
}

double FrameStats::percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  // For 50 times, q 0.95 gives ceil(47.5) = 48, the element at index 47. The clamp lifts the rank
  // 0 that q = 0 gives to 1, so the index below cannot wrap.
  size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

double FrameStats::peakResidentMb() {
  // VmHWM: the high-water mark of resident memory, in kB.
  std::ifstream status("/proc/self/status");
  std::string line;
  // The value starts after the six characters of the label; strtod skips the blanks and stops at
  // the unit.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0.0;
}

FrameStats::Summary FrameStats::summary() const {
  Summary s;
  s.frames = ms_.size();
  s.peakMemoryMb = peakResidentMb();
  // An empty run leaves with its defaults, as the divisions and back() below need at least one
  // frame.
  if (ms_.empty()) return s;
  std::vector<double> sorted = ms_;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  size_t over = 0;
  for (double v : sorted) {
    total += v;
    if (v > kBudgetMs) ++over;
  }
  s.meanMs = total / static_cast<double>(sorted.size());
  size_t n = sorted.size();
  // An even count averages the two middle times: 10, 12, 14, 20 gives 13.
  s.medianMs = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
  s.p95Ms = percentile(sorted, 0.95);
  s.p99Ms = percentile(sorted, 0.99);
  s.maxMs = sorted.back();
  s.overBudget = static_cast<double>(over) / static_cast<double>(n);
  const Counted draws = counted(draws_);
  s.meanDrawCalls = draws.mean;
  s.maxDrawCalls = draws.most;
  s.meanVertices = counted(vertices_).mean;
  return s;
}

void FrameStats::writeCsv(std::ostream& out) const {
  out << "frame,ms,draw_calls,vertices\n";
  char buffer[64];
  for (size_t i = 0; i < ms_.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%zu,%.4f,", i, ms_[i]);
    out << buffer;
    // A count not taken leaves its cell empty, so a headless row reads 0,16.6667,, and keeps four
    // columns.
    if (draws_[i] >= 0) out << draws_[i];
    out << ',';
    if (vertices_[i] >= 0) out << vertices_[i];
    out << '\n';
  }
}

void FrameStats::writeSummary(std::ostream& out, const Summary& s) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "frames %zu\nmean_ms %.3f\nmedian_ms %.3f\np95_ms %.3f\np99_ms %.3f\nmax_ms %.3f\n"
                "over_16.7ms %.2f%%\n",
                s.frames, s.meanMs, s.medianMs, s.p95Ms, s.p99Ms, s.maxMs, s.overBudget * 100.0);
  out << buffer;
  if (s.maxDrawCalls >= 0) {
    std::snprintf(buffer, sizeof buffer, "draw_calls_mean %.1f\ndraw_calls_max %d\n", s.meanDrawCalls, s.maxDrawCalls);
    out << buffer;
    if (s.meanVertices >= 0) {
      std::snprintf(buffer, sizeof buffer, "vertices_mean %.0f\n", s.meanVertices);
      out << buffer;
    }
  } else {
    out << "draw_calls n/a (headless)\n";
  }
  std::snprintf(buffer, sizeof buffer, "peak_memory_mb %.1f\n", s.peakMemoryMb);
  out << buffer;
}

}  // namespace bl
