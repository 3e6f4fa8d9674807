/*
 * Runs one layout job at a time on a thread of its own. The Job holds that thread, its stop and
 * ended flags, the preview being filled and the status. The worker lays out the rows and marks the
 * job ended. It then queues a call to the owner's thread, which emits Measured only while the same
 * job is still current. Cancel and Take join the thread before dropping the job, so the worker
 * never outlives its Job.
 */
#include "window/TableMeasure.h"

#include <QPointer>

#include "engine/sys/HelperThread.h"

namespace tessimor {

TableMeasure::TableMeasure(QObject* parent) : QObject(parent) {}

TableMeasure::~TableMeasure() {
    Cancel();
}

bool TableMeasure::Start(const LoadedText& text, const MergeOptions& options, LoadedPreview start) {
    // Cancel joins any earlier thread first, so at most one job exists.
    Cancel();
    auto job = std::make_unique<Job>();
    job->shown = std::move(start);
    Job* running = job.get();
    // A job that was cancelled and replaced keeps its old number, so its late queued call emits
    // nothing.
    const std::uint64_t generation = ++generation_;
    QPointer<TableMeasure> self(this);
    const bool started =
        StartWithSignalsBlocked(job->thread, [running, &text, options, self, generation] {
            running->laid = LayOutPreviewTable(text, options, running->shown, &running->stop);
            running->ended.store(true, std::memory_order_release);
            // The owner waits for this thread before it goes (Cancel), so it is alive here; the
            // call reaches it from its event loop, and only for the measure still under way.
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation] {
                    if (self && self->job_ && self->generation_ == generation) {
                        emit self->Measured();
                    }
                },
                Qt::QueuedConnection);
        });
    // The job is freed here and job_ stays empty, so Measuring reports false.
    if (!started) {
        return false;
    }
    job_ = std::move(job);
    return true;
}

void TableMeasure::Cancel() {
    if (!job_) {
        return;
    }
    job_->stop.store(true, std::memory_order_relaxed);
    job_->thread.join();
    job_.reset();
}

std::optional<Expected<LoadedPreview>> TableMeasure::Take() {
    // The acquire load pairs with the worker's release store, so laid and shown are complete once
    // ended reads true.
    if (!job_ || !job_->ended.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    // The layout has finished, so this join only waits for the thread to queue its call and
    // return.
    job_->thread.join();
    const std::unique_ptr<Job> job = std::move(job_);
    if (!job->laid) {
        return Expected<LoadedPreview>(job->laid.error());
    }
    return Expected<LoadedPreview>(std::move(job->shown));
}

}  // namespace tessimor
