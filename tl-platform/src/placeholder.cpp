// Placeholder until the first service lands.
namespace tl::platform {}
