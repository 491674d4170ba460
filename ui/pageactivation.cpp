#include "ui/pageactivation.h"

#include <string.h>

#include "common/coremain.h"

static HANDLE s_hActCtx = INVALID_HANDLE_VALUE;

BOOL usePageActivationContext(PROPSHEETPAGEW* pPage) {
  if (s_hActCtx == INVALID_HANDLE_VALUE) {
    WCHAR szModule[MAX_PATH];
    if (GetModuleFileNameW(getModuleInstance(), szModule, MAX_PATH) == 0) return FALSE;
    ACTCTXW context;
    memset(&context, 0, sizeof(context));
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = szModule;
    context.lpResourceName = MAKEINTRESOURCEW(MANIFEST_RESOURCE_ID);
    s_hActCtx = CreateActCtxW(&context);
    if (s_hActCtx == INVALID_HANDLE_VALUE) return FALSE;
  }
  pPage->dwFlags |= PSP_USEFUSIONCONTEXT;
  pPage->hActCtx = s_hActCtx;
  return TRUE;
}

void releasePageActivationContext() {
  if (s_hActCtx == INVALID_HANDLE_VALUE) return;
  ReleaseActCtx(s_hActCtx);
  s_hActCtx = INVALID_HANDLE_VALUE;
}
