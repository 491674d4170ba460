/*
 * Turns a DEVMODE into the state one PDEV prints with, and derives page size, copies and margins
 * from it on request. Construction points the DEVOBJ into the DEVMODE bytes, reads the settings
 * from them and then lays the printer's own options on top. The DEVOBJ's pointers refer to
 * m_devmode's storage, so that vector must not be resized or replaced while the PDEV lives.
 */
#include "host/render/pdev.h"

#include <cstdio>

#include "host/coreui/devmode.h"
#include "host/coreui/featurekeyword.h"
#include "host/render/psdriver.h"

namespace host::render {
namespace {

// Margins of the imageable area, in micrometres.
constexpr LONG kMarginUm = 4233;  // 1/6 inch

}  // namespace

Pdev::Pdev(PsDriver& driver, std::vector<BYTE> devmode, std::shared_ptr<const coreui::PpdModel> model)
    : m_driver(driver), m_devmode(std::move(devmode)), m_settings(std::move(model)) {
  coreui::DevmodeParts parts = coreui::partsOf(m_devmode);
  m_block.devobj.dwSize = sizeof(DEVOBJ);
  m_block.devobj.pPublicDM = parts.pub;
  m_block.devobj.pOEMDM = parts.oem;
  m_block.owner = this;
  m_surface.dhpdev = reinterpret_cast<DHPDEV>(&m_block.devobj);
  if (parts.pub) coreui::readSettings(*parts.pub, m_devmode.size(), parts.core, m_settings);
  // Runs last because its set() calls have to win over what readSettings took from the DEVMODE.
  takePrinterSticky();
}

// Installable options and "%CtrlDAfter" belong to the printer, whatever a DEVMODE says.
void Pdev::takePrinterSticky() {
  std::string problem;
  auto records = coreui::readFeatureKeywords(m_driver.printer(), problem);
  if (!records) {
    std::fprintf(stderr, "core driver: the printer's sticky settings are refused (%s); their defaults apply\n",
                 problem.c_str());
    // An empty record set replaces the refused one, so the loop below can still dereference it.
    records.emplace();
  }
  for (const auto& [feature, option] : coreui::printerStickyOptions(m_settings.model(), *records)) {
    if (feature == coreui::kCtrlDAfterFeature) {
      m_ctrlDAfter = option;
    } else {
      m_settings.set(feature, option);
    }
  }
}

Pdev* Pdev::from(const DEVOBJ* devobj) {
  if (!devobj) return nullptr;
  const auto* block = reinterpret_cast<const PdevBlock*>(devobj);
  return block->owner && block->owner->devobj() == devobj ? block->owner : nullptr;
}

PageGeometry Pdev::geometry() const {
  PageGeometry page;
  auto option = m_settings.value(coreui::kPageSizeFeature);
  if (option) {
    if (auto size = m_settings.model().paperSize(*option)) {
      // Adding 0.5 before the truncating cast rounds to the nearest point: A4's 210000 by 297000
      // micrometres is about 595.28 by 841.89 points and becomes 595 by 842.
      page.widthPt = static_cast<long>(coreui::micronsToPoints(size->dimension.cx) + 0.5);
      page.heightPt = static_cast<long>(coreui::micronsToPoints(size->dimension.cy) + 0.5);
    }
  }
  const DEVMODEW* pub = publicDevmode();
  page.landscape = pub && pub->dmOrientation == DMORIENT_LANDSCAPE;
  return page;
}

int Pdev::copies() const {
  const DEVMODEW* pub = publicDevmode();
  // dmCopies counts only when dmFields marks it as set; zero and negative values also give 1.
  return pub && (pub->dmFields & DM_COPIES) && pub->dmCopies > 1 ? pub->dmCopies : 1;
}

RECTL Pdev::imageableArea() const {
  const PageGeometry page = geometry();
  const LONG width = coreui::pointsToMicrons(static_cast<double>(page.widthPt));
  const LONG height = coreui::pointsToMicrons(static_cast<double>(page.heightPt));
  return RECTL{kMarginUm, kMarginUm, width - kMarginUm, height - kMarginUm};
}

}  // namespace host::render
