/*
 * Drives an open property sheet through the script and prints the events between the lines. The
 * nesting is the key to it: an action that opens a modal dialog does not return until the dialog
 * ends, so dialogOpened runs inside that action and starts a second runOn for the dialog. Both
 * loops take their lines from the same m_next, and a refusal stops them both. The events are
 * flushed after each action, before the next line is taken.
 */
#include "prefs_runner.h"

#include <sim/commctrl.h>
#include <sim/compstui.h>
#include <sim/text.h>
#include <sim/ui.h>

#include <algorithm>

#include "host/coreui/propertysheethost.h"
#include "prefs_control_actions.h"
#include "prefs_view.h"

namespace drvhost {
namespace {

unsigned templateOf(HWND dialog) {
  const auto events = sim::dialogEvents();
  // Searched from the newest event back, because a window handle can be used again after its
  // dialog has ended. 0 means that no opening was recorded.
  for (auto at = events.rbegin(); at != events.rend(); ++at) {
    if (at->open && at->dialog == dialog) return at->templateId;
  }
  return 0;
}

bool onTreePage(HWND page) {
  const auto pages = sim::compstui::treePages();
  return page && std::find(pages.begin(), pages.end(), page) != pages.end();
}

}  // namespace

HWND PrefsRunner::activePage() const {
  sim::SheetInfo info;
  if (!sim::sheetInfo(m_frame, info) || info.current < 0) return nullptr;
  return info.pages[static_cast<size_t>(info.current)].window;
}

bool PrefsRunner::open(HWND top) const {
  // A dialog is judged by its window, the sheet by what sheetInfo reports.
  if (top != m_frame) return IsWindow(top) && IsWindowVisible(top);
  sim::SheetInfo info;
  return sim::sheetInfo(m_frame, info) && info.open;
}

void PrefsRunner::refuse(const ScriptAction& action, const std::string& reason) {
  // The first refusal is the cause. A nested dialog may already have recorded one when the outer
  // action fails in its turn, and that must not replace it.
  if (!m_refusal.empty()) return;
  m_refusal = "line " + std::to_string(action.line) + " \"" + action.source + "\": " + reason;
}

// A modal dialog opened by an action takes the lines after it.
void PrefsRunner::armDialogScript() {
  // One waiting script is enough. Without the check, each action that opens no dialog would leave
  // another one behind. The callback holds this, so the runner must outlive an armed script.
  if (sim::unusedDialogScripts() == 0) sim::scriptNextDialog([this](HWND dialog) { dialogOpened(dialog); });
}

void PrefsRunner::dialogOpened(HWND dialog) {
  std::string reason;
  // Flushing first prints the opening of the dialog, and any box before it, ahead of the events
  // its own lines cause.
  if (!m_events.flush()) reason = "a question was asked with no answer queued";
  if (reason.empty()) m_pictures.dialog(dialog, templateOf(dialog), reason);
  // Until runOn starts, m_current is still the action that opened the dialog, so the refusal names
  // that line.
  if (!reason.empty() && m_current) refuse(*m_current, reason);
  if (m_refusal.empty()) runOn(dialog);
  if (m_refusal.empty() && open(dialog)) {
    // By now m_current is the last line started, usually one run in this dialog.
    if (m_current) refuse(*m_current, "the script ends with dialog " + std::to_string(templateOf(dialog)) + " open");
  }
  // The action that opened the dialog is waiting for it to end. After a refusal or at the end of
  // the script nothing else would close it.
  if (open(dialog)) EndDialog(dialog, IDCANCEL);
}

void PrefsRunner::runOn(HWND top) {
  while (m_next < m_actions.size() && m_refusal.empty() && open(top)) {
    const ScriptAction& action = m_actions[m_next++];
    m_current = &action;
    armDialogScript();
    std::string reason;
    bool done = act(action, top, reason);
    // What the action posted (a page's refresh, a dialog it opens) runs
    // before the next line, as the sheet's message loop runs it.
    sim::pump();
    // The flush is called whether or not the action succeeded, but an action that failed keeps its
    // own reason.
    if (!m_events.flush() && done) {
      done = false;
      reason = "a question was asked with no answer queued";
    }
    if (!done) refuse(action, reason);
  }
}

void PrefsRunner::run(HWND frame) {
  m_frame = frame;
  std::string reason;
  m_events.flush();
  sim::SheetInfo info;
  if (sim::sheetInfo(frame, info) && info.current >= 0) {
    m_pictures.page(frame, info.pages[static_cast<size_t>(info.current)].templateId, reason);
  }
  if (!reason.empty()) m_refusal = reason;
  if (m_refusal.empty()) runOn(frame);
  // Lines left over without a refusal mean that the sheet closed early; the first of them is
  // named.
  if (m_refusal.empty() && m_next < m_actions.size()) refuse(m_actions[m_next], "the sheet has ended");
  m_events.flush();
  // Reached after a refusal as well, so a sheet still open is cancelled whatever stopped the
  // script.
  if (open(frame)) sim::pressCancel(frame);
  m_events.flush();
}

void PrefsRunner::list(HWND frame) {
  m_frame = frame;
  m_events.flush();
  sim::SheetInfo info;
  if (sim::sheetInfo(frame, info)) {
    for (size_t i = 0; i < info.pages.size(); ++i) {
      const auto& page = info.pages[i];
      std::fprintf(m_out, "page %u %s%s\n", static_cast<unsigned>(page.templateId),
                   PrefsEvents::quote(page.title).c_str(), static_cast<int>(i) == info.current ? " start" : "");
    }
    std::string reason;
    if (info.current >= 0) m_pictures.page(frame, info.pages[static_cast<size_t>(info.current)].templateId, reason);
    if (!reason.empty()) m_refusal = reason;
  }
  if (HWND page = activePage()) {
    for (HWND control : controlsOf(page)) std::fprintf(m_out, "%s\n", controlLine(control).c_str());
  }
  sim::pressCancel(frame);
  m_events.flush();
}

bool PrefsRunner::act(const ScriptAction& action, HWND top, std::string& reason) {
  // Handled before the window is considered, because it touches none: it supplies the button for a
  // message box still to come. The answer line therefore has to stand before the line that raises
  // the box.
  if (action.kind == ActionKind::Answer) {
    sim::answerMessageBox(action.number);
    return true;
  }
  if (top == m_frame) return actOnSheet(action, reason);
  return actOnDialog(action, top, reason);
}

bool PrefsRunner::selectPage(const ScriptAction& action, std::string& reason) {
  sim::SheetInfo info;
  if (!sim::sheetInfo(m_frame, info)) return reason = "the sheet is not open", false;
  const std::u16string title = sim::toUtf16(action.text);
  int index = -1;
  // Template ids are tried before titles, and the first match wins. A title made of digits is
  // still found when no page has that template id.
  for (size_t i = 0; i < info.pages.size() && index < 0; ++i) {
    if (action.byNumber && info.pages[i].templateId == action.number) index = static_cast<int>(i);
  }
  for (size_t i = 0; i < info.pages.size() && index < 0; ++i) {
    if (info.pages[i].title == title) index = static_cast<int>(i);
  }
  if (index < 0) return reason = "no page \"" + action.text + "\"", false;
  // A page that keeps the user (its own check failed) shows why; the line stands.
  if (!sim::selectPage(m_frame, index)) return true;
  return m_pictures.page(m_frame, info.pages[static_cast<size_t>(index)].templateId, reason);
}

// After Apply: what it changed, as far as it is stored or would be.
bool PrefsRunner::printApplied(std::string& reason) {
  // Prints the boxes that Apply raised before the list of changes.
  m_events.flush();
  auto pending = host::coreui::pendingDevmode();
  auto later = PrefsChanges::take(m_ui, pending ? &*pending : nullptr, reason);
  // On failure the baseline stays as it was.
  if (!later) return false;
  m_baseline.print(*later, m_out);
  // The new state becomes the baseline, so a second Apply prints only what changed after the
  // first. It is a reference, and its owner sees the update.
  m_baseline = std::move(*later);
  return true;
}

bool PrefsRunner::actOnSheet(const ScriptAction& action, std::string& reason) {
  sim::SheetInfo info;
  sim::sheetInfo(m_frame, info);
  switch (action.kind) {
    case ActionKind::Page:
      return selectPage(action, reason);
    case ActionKind::Ok:
      sim::pressOk(m_frame);
      return true;
    case ActionKind::Apply:
      if (!info.applyEnabled) return reason = "Apply is disabled: no page changed", false;
      // When pressApply answers false, the line still counts as done and no changes are printed.
      return !sim::pressApply(m_frame) || printApplied(reason);
    case ActionKind::Cancel:
      return sim::pressCancel(m_frame) || (reason = "Cancel is disabled", false);
    case ActionKind::Key:
      // The script reader admits only esc and enter, so anything but esc is enter.
      action.text == "esc" ? sim::pressCancel(m_frame) : sim::pressOk(m_frame);
      return true;
    case ActionKind::Tree: {
      HWND page = activePage();
      if (!onTreePage(page)) return reason = "the page shown has no tree", false;
      auto done = sim::compstui::selectOption(page, action.keyword, action.text);
      return done.done || (reason = done.refusal, false);
    }
    default: {
      // Control ids are looked up in the page shown, not in the frame, so a control of another
      // page needs a page line first.
      HWND page = activePage();
      if (!page) return reason = "no page is shown", false;
      return actOnControl(action, page, m_pictures, m_out, reason);
    }
  }
}

// Page and tree belong to the sheet, which a modal dialog covers, so they are refused here. Ok and
// cancel are sent as Enter and Escape, the same calls that the key action makes.
bool PrefsRunner::actOnDialog(const ScriptAction& action, HWND dialog, std::string& reason) {
  switch (action.kind) {
    case ActionKind::Page:
    case ActionKind::Tree:
      return reason = "a dialog is open over the sheet", false;
    case ActionKind::Apply:
      return reason = "the dialog has no Apply", false;
    case ActionKind::Ok:
      return sim::pressEnter(dialog) || (reason = "the dialog takes no Enter", false);
    case ActionKind::Cancel:
      return sim::pressEsc(dialog) || (reason = "the dialog takes no Escape", false);
    case ActionKind::Key:
      return (action.text == "esc" ? sim::pressEsc(dialog) : sim::pressEnter(dialog)) ||
             (reason = "the dialog takes no keys", false);
    default:
      return actOnControl(action, dialog, m_pictures, m_out, reason);
  }
}

}  // namespace drvhost
