// SPDX-License-Identifier: MIT
// Seams for tests of forms: reading and closing the message and error boxes,
// and the screen resolution that forms scale to.
#pragma once

#include <string>
#include <vector>

namespace vcl {

// While one exists, every ShowMessage and error box (ShowException) is
// recorded and closed as if the user pressed OK as soon as its modal loop has
// started, so the code after it runs on. Watchers nest: the newest records.
class TDialogWatcher {
 public:
  struct TRecord {
    enum class TKind { Message, Error };
    TKind Kind;
    std::string Text;
    std::string Title;
  };

  TDialogWatcher();
  ~TDialogWatcher();
  TDialogWatcher(const TDialogWatcher&) = delete;
  TDialogWatcher& operator=(const TDialogWatcher&) = delete;

  // The boxes shown so far, oldest first.
  const std::vector<TRecord>& Dialogs() const { return dialogs_; }
  void Clear() { dialogs_.clear(); }

  // For the layer: records a box that is open now.
  void Record(TRecord Box) { dialogs_.push_back(std::move(Box)); }
  // The watcher in force, or null.
  static TDialogWatcher* Current();

 private:
  TDialogWatcher* previous_;
  std::vector<TRecord> dialogs_;
};

// Makes forms created from now on scale as if the screen had this logical
// resolution (pixels per inch); 0 restores the screen's own.
void SetScreenPixelsPerInchForTesting(int PixelsPerInch);

// The logical resolution forms scale to: the override, or the primary
// screen's logical dots per inch (96 when there is no screen).
int ScreenPixelsPerInch();

}  // namespace vcl
