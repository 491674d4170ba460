// A control that records what the dialog framework asks of it and answers as
// a case sets. This test program defines UIControl's own members itself (in
// control_double.cpp), so that the framework is tested without the control
// classes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/dialogmessage.h"
#include "ui/uicontrol.h"
#include "ui/uicntrl.h"

namespace fwtest {

struct ControlLog {
  std::vector<std::string> calls;  // "<id> <operation>"
  int deleted = 0;
};

class RecordingControl : public UIControl {
 public:
  RecordingControl(ControlLog& log, DWORD id, HWND dialog, DWORD labelId = 0, DWORD flags = 0, DWORD helpId = 0,
                   LPCSTR keyword = "$FeatureNone")
      : UIControl(ControlDesc{keyword, id, labelId, flags}, dialog, helpId), log_(log), id_(id) {}
  ~RecordingControl() override { ++log_.deleted; }

  BOOL initialize() override { return note("initialize"), TRUE; }
  BOOL update() override { return note("update"), TRUE; }
  BOOL disable() override { return note("disable"), UIControl::disable(); }
  BOOL onDrawItem(LPDRAWITEMSTRUCT) override { return note("onDrawItem"), TRUE; }
  BOOL onCommand(DialogMessage* msg) override {
    note("onCommand");
    for (int i = 0; i < changesPerCommand; ++i) notifyPageChanged(msg);
    return TRUE;
  }
  BOOL onControlCommand(DialogMessage*) override { return note("onControlCommand"), TRUE; }
  BOOL onNotify(DialogMessage*) override { return note("onNotify"), TRUE; }
  BOOL validate() override { return note("validate"), valid; }
  BOOL attach(POEMUIPSPARAM owner) override { return note("attach"), attaches && UIControl::attach(owner); }

  BOOL valid = TRUE;
  BOOL attaches = TRUE;
  int changesPerCommand = 0;

 private:
  void note(const char* what) { log_.calls.push_back(std::to_string(id_) + " " + what); }
  ControlLog& log_;
  DWORD id_;
};

}  // namespace fwtest
