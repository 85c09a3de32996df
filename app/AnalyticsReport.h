#pragma once
// Report lines of the remote configuration and analytics start: the queue, the fetch outcome, the
// records reloaded, the engine-log decision and the tracking manager.
namespace App {

// After the start hooks: the platforms and the actions queued so far.
void ReportAnalyticsStart();
// Queues the lines written once the first fetch has ended (from the splash report, so after the
// scene's own queued actions).
void QueueFetchReport();
// While offline: the actions waiting for the fetch.
void ReportRemoteQueueWaiting();

}  // namespace App
