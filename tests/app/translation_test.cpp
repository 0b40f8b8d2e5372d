// The translations: the translator chosen for the user's languages at start.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <set>
#include <string>
#include <vector>

#include "app/app_initializer.h"
#include "app/app_translations.h"
#include "app/main_menu.h"
#include "core/crypto/address_service.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/host/host_fixture.h"
#include "state/providers/address_book_provider.h"
#include "support/pseudo_translation.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

using test::AppHarness;

// A folder holding the pseudo translation under a language's file name.
class TranslationFolder {
public:
  explicit TranslationFolder(const QString &language) {
    EXPECT_TRUE(QFile::copy(test::pseudoTranslationFile(),
                            path() + "/lirma_wallet_" + language + ".qm"))
        << test::pseudoTranslationFile().toStdString();
  }
  QString path() const { return QString::fromStdString(dir_.path()); }

private:
  test::TempDir dir_;
};

const char *const kProbe = "Confirm & Send";

QString probe() {
  return QCoreApplication::translate("lirma::ConfirmSendScreen", kProbe);
}

TEST(AppTranslations, TheFirstPreferredLanguageWithATranslationIsLoaded) {
  TranslationFolder folder("de");
  const struct {
    QStringList uiLanguages;
    QString loaded;
  } cases[] = {
      {{"de-AT", "de"}, "de"},
      {{"fr-FR", "de-CH"}, "de"}, // no French: the next preference
      {{"en-GB", "de"}, ""},      // English first: the sources, nothing loaded
      {{"fr-FR", "it"}, ""},
      {{"C"}, ""},
      {{}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.uiLanguages.join(',').toStdString());
    EXPECT_EQ(AppTranslations::install(*qApp, c.uiLanguages, folder.path()),
              c.loaded);
    EXPECT_EQ(probe() != kProbe, !c.loaded.isEmpty()) << probe().toStdString();
    AppTranslations::uninstall(*qApp);
    EXPECT_EQ(probe(), kProbe);
  }
  // The shipped languages are embedded in the program.
  EXPECT_EQ(AppTranslations::install(*qApp, {"de-DE"}), "de");
  AppTranslations::uninstall(*qApp);
}

} // namespace
} // namespace lirma
