// Placeholder until the catalogues land.
namespace tl::i18n {}
