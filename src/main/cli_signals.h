#pragma once
// SIGINT, SIGTERM and SIGHUP as events of the event loop: the handler only writes the signal's
// number into a pipe whose reading end the loop watches, and the work is done there.

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace quarvel::cli {

class TStopSignals : public QObject {
 public:
  // onSignal runs on the event loop for the first of the signals that arrives; later ones are
  // only counted as received.
  explicit TStopSignals(std::function<void(int signal)> onSignal);
  // Restores the default handling of the signals.
  ~TStopSignals() override;
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

  // The first signal that arrived, or 0.
  int Received() const { return received_; }

 private:
  void ReadPipe();

  std::function<void(int)> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
  int received_ = 0;
};

}  // namespace quarvel::cli
