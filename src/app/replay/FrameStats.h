#pragma once
// Frame times of a benchmark run and their summary: mean, median, 95th and
// 99th percentile, the share over 16.7 ms (a missed frame at 60 fps), draw
// calls and vertices where a renderer counted them, and the process's peak
// memory.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace bl {

class FrameStats {
 public:
  static constexpr double kBudgetMs = 16.7;

  // `drawCalls`, `vertices` < 0: not counted (headless).
  void add(double milliseconds, int drawCalls = -1, int vertices = -1);
  size_t frames() const { return ms_.size(); }

  struct Summary {
    size_t frames = 0;
    double meanMs = 0, medianMs = 0, p95Ms = 0, p99Ms = 0, maxMs = 0;
    double overBudget = 0;  // share of frames slower than kBudgetMs, 0..1
    double meanDrawCalls = -1;
    int maxDrawCalls = -1;
    double meanVertices = -1;  // fed to the GL a frame (indices x instances)
    double peakMemoryMb = 0;
  };
  Summary summary() const;

  // frame,ms,draw_calls,vertices; one line a frame.
  void writeCsv(std::ostream& out) const;
  static void writeSummary(std::ostream& out, const Summary& s);
  // The value at fraction q (0..1) of the sorted times, nearest rank.
  static double percentile(const std::vector<double>& sorted, double q);
  // Peak resident memory of this process in MiB (0 where unknown).
  static double peakResidentMb();

 private:
  std::vector<double> ms_;
  std::vector<int> draws_, vertices_;
};

}  // namespace bl
