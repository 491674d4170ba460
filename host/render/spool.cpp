#include "host/render/spool.h"

#include <sim/spooler.h>

#include <winspool.h>

namespace host::render {
namespace {

class MachineSpool final : public JobSpool {
 public:
  explicit MachineSpool(DeliveredBytes delivered) : m_keep(delivered == DeliveredBytes::Kept) {}
  ~MachineSpool() override {
    if (m_printer && m_state == State::Open) AbortPrinter(m_printer);
  }

  DWORD start(HANDLE printer, const JobNames& names) override {
    if (m_printer) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    sim::setJobIdentity(names.userName, names.machineName);
    std::u16string document = names.document;
    std::u16string datatype = u"RAW";
    DOC_INFO_1W info{document.data(), nullptr, datatype.data()};
    const DWORD jobId = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    sim::setJobIdentity({}, {});
    if (jobId) m_printer = printer;
    return jobId;
  }

  BOOL write(const void* data, DWORD size, DWORD* written) override {
    return WritePrinter(m_printer, const_cast<void*>(data), size, written);
  }

  BOOL end() override {
    if (m_state != State::Open || !EndDocPrinter(m_printer)) return FALSE;
    m_state = State::Ended;
    if (m_keep) m_output = sim::lastJobOutput();
    return TRUE;
  }

  BOOL abort() override {
    if (m_state != State::Open || !AbortPrinter(m_printer)) return FALSE;
    m_state = State::Cancelled;
    return TRUE;
  }

  std::optional<std::vector<BYTE>> delivered() const override {
    if (m_state != State::Ended || !m_keep) return std::nullopt;
    return m_output;
  }

 private:
  enum class State { Open, Ended, Cancelled };
  HANDLE m_printer = nullptr;
  State m_state = State::Open;
  bool m_keep;
  std::vector<BYTE> m_output;
};

}  // namespace

std::unique_ptr<JobSpool> makeMachineSpool(DeliveredBytes delivered) {
  return std::make_unique<MachineSpool>(delivered);
}

}  // namespace host::render
