// The leaf packages' public headers used by the application's headers.
// (Filled in as the leaf packages publish them.)
#pragma once
