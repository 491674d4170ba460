// AuthDialogFields: what the two authentication dialogs share: the state of
// the window, its edits' texts and their typing and validation rules.
#pragma once

#include "ui/authdialogstate.h"

// One edit of a dialog and the state's text it stands for.
struct AuthField {
  int nId;
  int nLabelId;
  UINT uMessageId;  // shown when the text fails its rule
  BYTE bStrict;     // bad characters and empty texts are undone while typing
};

class AuthDialogFields {
 public:
  static AuthDialogState* stateOf(HWND hDlg);
  // The state's text of an edit, and its capacity in characters.
  static LPWSTR textOf(AuthDialogState* pState, int nId, DWORD* pcchText);
  // The edit's text from the state without it counting as typed.
  static void fill(HWND hDlg, AuthDialogState* pState, int nId);
  // Typing: TRUE when the text was stored in the state.
  static BOOL onEdit(HWND hDlg, AuthDialogState* pState, WPARAM wParam, BOOL bStrict);
  // The fields in order, stopping at the first failure, which is filled again.
  static BOOL validate(HWND hDlg, AuthDialogState* pState, const AuthField* pFields, int nFields);
  static void showField(HWND hDlg, const AuthField& field, BOOL bShow);
  static void enableField(HWND hDlg, const AuthField& field, BOOL bEnable);
  static void help(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam);
};
