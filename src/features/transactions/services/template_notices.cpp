#include "features/transactions/services/template_notices.h"

namespace {
std::shared_ptr<TemplateNotices>& installed()
{
    static std::shared_ptr<TemplateNotices> notices;
    return notices;
}
} // namespace

std::shared_ptr<TemplateNotices> TemplateNotices::current()
{
    return installed();
}

void TemplateNotices::install(std::shared_ptr<TemplateNotices> notices)
{
    installed() = std::move(notices);
}
