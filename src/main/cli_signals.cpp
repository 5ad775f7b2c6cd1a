#include "main/cli_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace quarvel::cli {
namespace {

int signalPipe[2] = {-1, -1};

// A closed terminal or a dropped ssh connection (SIGHUP) stops the run as SIGTERM does.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Runs in signal context, where few calls are allowed; write is one of them.
void WriteSignal(int signal) {
  const unsigned char number = static_cast<unsigned char>(signal);
  // Nothing can be done about a full pipe here: the signal before is still unread.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Lets system calls the signal interrupted resume where they can, instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

TStopSignals::TStopSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadPipe(); });
  for (const int signal : StopSignals) Handle(signal, WriteSignal);
}

TStopSignals::~TStopSignals() {
  for (const int signal : StopSignals) Handle(signal, SIG_DFL);
  notifier_.reset();
  for (int& fd : signalPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void TStopSignals::ReadPipe() {
  unsigned char number = 0;
  while (::read(signalPipe[0], &number, 1) == 1) {
    // Later signals are drained but not reported. The number is stored before the callback, so
    // Received() is already set inside it.
    if (received_ != 0) continue;
    received_ = number;
    onSignal_(received_);
  }
}

}  // namespace quarvel::cli
