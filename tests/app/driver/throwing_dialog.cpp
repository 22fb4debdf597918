#include "throwing_dialog.h"

#include <new>
#include <stdexcept>

#include "app/dialog.h"
#include "app/replace_file.h"
#include "app/win_app.h"
#include "textio/out_file.h"

namespace {

class DriverApp : public CWinApp {
 public:
  BOOL InitInstance() override { return FALSE; }
};

class ThrowingDialog : public CDialog {
 public:
  explicit ThrowingDialog(const std::string& file) : CDialog(kThrowingDialog), m_file(file) {}

 protected:
  bool OnClicked(int id) override {
    if (id == kThrowOutOfMemory) throw std::bad_alloc();
    if (id != kThrowWhileWriting) return false;
    (void)app::ReplaceFile(m_file, [](textio::OutFile& out) {
      out << "the first half of the new contents\n";
      out.flush();
      throw std::runtime_error("writer stopped");
    });
    return true;
  }

 private:
  std::string m_file;
};

}  // namespace

int RunThrowingDialog(const std::string& file) {
  DriverApp application;
  ThrowingDialog dialog(file);
  application.m_pMainWnd = &dialog;
  dialog.DoModal();
  application.m_pMainWnd = nullptr;
  return 0;
}
