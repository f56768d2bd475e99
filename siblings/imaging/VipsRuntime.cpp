#include "VipsRuntime.h"

#include <vips/vips.h>

#include <mutex>

namespace imaging {

namespace {

// The one untrusted loader let through: documents that are no pictures get their preview
// from it.
constexpr const char* kAllowedUntrustedLoader = "VipsForeignLoadPdf";
// A trusted loader that reads any text file of numbers as an image: a text document is no
// picture.
constexpr const char* kBlockedLoader = "VipsForeignLoadMatrix";

void DropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

bool StartVips() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        if (VIPS_INIT("qdprop") != 0) {
            return;
        }
        vips_cache_set_max(0);
        vips_cache_set_max_mem(0);
        vips_cache_set_max_files(0);
        vips_block_untrusted_set(TRUE);
        vips_operation_block_set(kAllowedUntrustedLoader, FALSE);
        vips_operation_block_set(kBlockedLoader, TRUE);
        g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                          &DropMessage, nullptr);
        started = true;
    });
    return started;
}

}  // namespace imaging
