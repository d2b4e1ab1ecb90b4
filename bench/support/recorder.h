// A console reporter that also keeps the time per iteration of every run, by the run's name
// ("BM_Background/3" for an argument), for the summary a benchmark prints after its table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class Recorder : public benchmark::ConsoleReporter {
 public:
  // The time a run is judged by: the wall clock's, or the CPU time of its thread.
  enum class Time { Real, Cpu };

  explicit Recorder(Time time) : time_(time) {}

  std::map<std::string, double> secondsPerIteration;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        const double seconds =
            time_ == Time::Real ? run.real_accumulated_time : run.cpu_accumulated_time;
        secondsPerIteration[run.benchmark_name()] = seconds / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  Time time_;
};
