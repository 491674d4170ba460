#include "ui/dialogmessage.h"

DialogMessage::DialogMessage(UINT uMessage, WPARAM wParam, LPARAM lParam, HWND hWnd)
    : m_uMessage(uMessage), m_wParam(wParam), m_lParam(lParam), m_hWnd(hWnd), m_bChangePosted(0) {}

DialogMessage::~DialogMessage() {}
