#include "app/win_app.h"

#include <cstring>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

const char* CWinApp::AppName() {
  if (m_appName[0] == '\0') {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH - 1);
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p) {
      if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    }
    std::size_t length = std::strlen(base);
    const char* dot = std::strrchr(base, '.');
    if (dot != nullptr) length = static_cast<std::size_t>(dot - base);
    std::memcpy(m_appName, base, length);
    m_appName[length] = '\0';
  }
  return m_appName;
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleA(nullptr); }

int AppMessageBox(HWND owner, const char* text, UINT type) {
  CWinApp* application = AfxGetApp();
  return MessageBoxA(owner, text, application != nullptr ? application->AppName() : "", type);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CWinApp* app = AfxGetApp();
  if (app != nullptr) app->InitInstance();
  return 0;
}
