#include "state_worker.h"

#include "gst_handle.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace tracktide {

struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool leftBehind = false;  // the caller gave up waiting
    int result = 0;
};

namespace {

struct Job {
    GstHandle<GstElement> element;
    std::function<int(GstElement*)> act;
    std::shared_ptr<Outcome> outcome;  // nothing: nobody waits
};

}  // namespace

struct StateWorker::Lane {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    bool exited = false;
    std::thread thread;

    // The thread holds the lane too, so that one left to the process's end
    // never outlives it.
    static std::shared_ptr<Lane> start() {
        auto lane = std::make_shared<Lane>();
        lane->thread = std::thread([lane] { lane->run(); });
        return lane;
    }

    void run() {
        pthread_setname_np(pthread_self(), kThreadName);
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (jobs.empty()) break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            const int result = job.act(job.element.get());
            if (!job.outcome) continue;
            bool leftBehind;
            {
                std::lock_guard lock(job.outcome->mutex);
                job.outcome->result = result;
                job.outcome->finished = true;
                leftBehind = job.outcome->leftBehind;
            }
            job.outcome->done.notify_all();
            // Nobody uses an abandoned pipeline again: it goes down for good.
            if (leftBehind) gst_element_set_state(job.element.get(), GST_STATE_NULL);
        }
        std::lock_guard lock(mutex);
        exited = true;
        wake.notify_all();
    }

    void stop() {
        std::lock_guard lock(mutex);
        stopping = true;
        wake.notify_all();
    }

    // Joins the thread if it ends by `deadline`; whether it did.
    bool finishBy(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        if (!wake.wait_until(lock, deadline, [&] { return exited; })) return false;
        lock.unlock();
        thread.join();
        return true;
    }
};

StateWorker::StateWorker() = default;

StateWorker::~StateWorker() {
    if (lane_) retired_.push_back(std::move(lane_));
    for (const auto& lane : retired_) lane->stop();
    const auto deadline = std::chrono::steady_clock::now() + kExitWait;
    for (const auto& lane : retired_) {
        // A change that never returns cannot be waited for; the thread keeps
        // its own references and is left to the process's end.
        if (!lane->finishBy(deadline)) lane->thread.detach();
    }
}

void StateWorker::enqueue(GstElement* element, std::function<int(GstElement*)> act, std::shared_ptr<Outcome> outcome) {
    if (!lane_) lane_ = Lane::start();
    {
        std::lock_guard lock(lane_->mutex);
        lane_->jobs.push_back(Job{refOf(element), std::move(act), std::move(outcome)});
    }
    lane_->wake.notify_all();
}

namespace {

std::function<int(GstElement*)> changeTo(GstState target) {
    return [target](GstElement* element) { return static_cast<int>(gst_element_set_state(element, target)); };
}

}  // namespace

void StateWorker::release(GstElement* element) { enqueue(element, changeTo(GST_STATE_NULL), nullptr); }

std::optional<GstStateChangeReturn> StateWorker::change(GstElement* element, GstState target,
                                                        std::chrono::milliseconds limit) {
    const auto result = runWaiting(element, changeTo(target), limit);
    if (!result) return std::nullopt;
    return static_cast<GstStateChangeReturn>(*result);
}

std::optional<bool> StateWorker::call(GstElement* element, std::function<bool(GstElement*)> act,
                                      std::chrono::milliseconds limit) {
    const auto result = runWaiting(element, [act = std::move(act)](GstElement* e) { return int(act(e)); }, limit);
    if (!result) return std::nullopt;
    return *result != 0;
}

std::optional<int> StateWorker::runWaiting(GstElement* element, std::function<int(GstElement*)> act,
                                           std::chrono::milliseconds limit) {
    // Lanes retired earlier whose job has returned since are joined.
    std::erase_if(retired_, [](const auto& lane) { return lane->finishBy(std::chrono::steady_clock::now()); });
    auto outcome = std::make_shared<Outcome>();
    enqueue(element, std::move(act), outcome);

    std::unique_lock lock(outcome->mutex);
    if (outcome->done.wait_for(lock, limit, [&] { return outcome->finished; })) return outcome->result;
    outcome->leftBehind = true;
    lock.unlock();
    // The lane is stuck in this job: it ends once the job returns.
    lane_->stop();
    retired_.push_back(std::move(lane_));
    return std::nullopt;
}

}  // namespace tracktide
