#include <gtest/gtest.h>

#include "presentation/navigation/screen_env.h"

namespace lirma {
namespace {

const std::string kHash = "ABCDEF0123456789abcdef0123456789ABCDEF0123456789ABCDEF0123456789";

// The hash comes from a node: anything but 64 hex digits gives no address at all, so a node
// cannot point the browser elsewhere. A template that is not a web page with a place for the
// hash gives none either.
TEST(ScreenEnvExplorer, OnlyAHashGoesIntoTheExplorerAddress) {
    ScreenEnv env;
    EXPECT_TRUE(env.explorerTxUrl(kHash).isEmpty()) << "no explorer by default";
    EXPECT_FALSE(env.openExplorerTx(kHash));

    env.explorerTxUrlTemplate = "https://explorer.test/tx/{hash}";
    EXPECT_EQ(env.explorerTxUrl(kHash).toString().toStdString(),
              "https://explorer.test/tx/" + kHash);
    const std::string badHashes[] = {
        "",
        kHash.substr(1),
        kHash + "0",
        kHash.substr(0, 63) + "g",
        "../../evil.example/" + kHash.substr(19),
        kHash.substr(0, 60) + "?x=1",
        kHash.substr(0, 62) + "#a",
        std::string(64, ' '),
    };
    for (const std::string& hash : badHashes) {
        EXPECT_TRUE(env.explorerTxUrl(hash).isEmpty()) << hash;
    }

    std::vector<QUrl> opened;
    env.openUrl = [&](const QUrl& url) { opened.push_back(url); };
    EXPECT_FALSE(env.openExplorerTx("not a hash"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(env.openExplorerTx(kHash));
    ASSERT_EQ(opened.size(), 1u);

    for (const char* bad : {"https://explorer.test/tx/", "javascript:alert('{hash}')",
                            "file:///tmp/{hash}", "https:///{hash}"}) {
        env.explorerTxUrlTemplate = bad;
        EXPECT_TRUE(env.explorerTxUrl(kHash).isEmpty()) << bad;
    }
}

}  // namespace
}  // namespace lirma
