#include "throwing_dialog.h"

#include <new>
#include <stdexcept>

#include "app/dialog.h"
#include "app/win_app.h"
#include "conversion/output_file.h"
#include "textio/text_writer.h"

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
    (void)tessaline::WriteOutputFile(m_file, [](textio::ByteSink& sink) {
      textio::TextWriter out(sink);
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
