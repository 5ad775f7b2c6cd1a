#pragma once
// The checkpoint of a run in progress: its extraction log, rewritten every minute in the run
// folder's "Extraction_checkpoint/", beside a lock file that the program running the run holds.
// Every end of a run removes it, so a checkpoint whose lock nobody holds is what a run leaves
// when the program running it died.

#include <string>
#include <vector>

namespace quarvel::output {

inline constexpr const char* CheckpointFolderName = "Extraction_checkpoint";
inline constexpr const char* CheckpointLockName = "Extraction.lock";

// "<run folder>Extraction_checkpoint/"; runFolder ends in "/".
std::string CheckpointFolder(const std::string& runFolder);

// A lock that the program holds on a file or folder until it lets it go; the system lets it go
// with the program, however the program ends.
class TFileLock {
 public:
  TFileLock() = default;
  ~TFileLock() { Release(); }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  void Release();

 protected:
  // Opens path with these open(2) flags and locks it; 0, or the system's error number when it
  // cannot (EWOULDBLOCK: another holds it).
  int HoldPath(const std::string& path, int openFlags);

 private:
  int fd_ = -1;
};

// The lock a running program holds on its run's checkpoint.
class TCheckpointLock : public TFileLock {
 public:
  // Creates the lock file in the (existing) checkpoint folder and holds it; false, with the
  // system's reason, when it cannot (another program runs this run).
  bool Hold(const std::string& checkpointFolder, std::string& reason);
};

// The lock a run holds on its run folder from its start to its end, so that no second run, of
// this program or another, writes into the same folder at the same time.
class TRunFolderLock : public TFileLock {
 public:
  // False only when another run holds the folder; a folder that cannot be locked at all (a file
  // system without locks) is run without.
  bool Hold(const std::string& runFolder);
};

// Whether a run (of any program) holds the folder: a run goes on there.
bool RunFolderHeld(const std::string& folder);

// Removes the checkpoint folder of a run folder with everything in it.
void RemoveCheckpoint(const std::string& runFolder);

// The checkpoint logs ("Extraction.log") of the runs in the folders directly under root that
// did not end: their lock file is there and no program holds it. Newest first.
std::vector<std::string> UnfinishedRuns(const std::string& root);

// A run whose checkpoint the user chose not to reopen is no longer offered; its log stays for
// "打开搜集".
void ForgetUnfinishedRun(const std::string& checkpointLog);

}  // namespace quarvel::output
