// What a job result changes in its tab.
#pragma once

#include "tl/app/app/jobs.hpp"

namespace tl::app {

class TabList;

// Applies one result to the tab of its id and generation; a result of an
// older generation, of a reader the tab no longer uses, or a manual result
// older than one already shown changes nothing.
void apply_job_result(TabList& tabs, JobResult result);

}  // namespace tl::app
