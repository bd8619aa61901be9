// __DA_ZOR_THREADPOOL_DECL__
intptr_t ZQ_ThreadPool_Create(intptr_t threadCount = 0);
intptr_t ZQ_ThreadPool_GetThreadCount(intptr_t handle);
bool ZQ_ThreadPool_Pause(intptr_t handle);
bool ZQ_ThreadPool_Resume(intptr_t handle);
bool ZQ_ThreadPool_IsPaused(intptr_t handle);
void ZQ_ThreadPool_Destroy(intptr_t handle);
void ZQ_ThreadPool_ForceDestroy(intptr_t handle);
// The work takes no parameters and returns nothing, so a caller captures its inputs and carries
// any result out through captured state.
bool ZQ_ThreadPool_Submit(intptr_t handle, std::function<void()> func);
void ZQ_ThreadPool_Wait(intptr_t handle);
