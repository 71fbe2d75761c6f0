#pragma once
// Guards a set of tour keys that two live screens could want at once: only the
// screen that claimed it attaches the keys and plays the tour.
class TutorialKeyOwner {
  public:
    // True when nobody owns the keys or `state` already does (it then owns them).
    bool claim(const void* state)
    {
        if (m_owner && m_owner != state)
            return false;
        m_owner = state;
        return true;
    }
    // Frees the keys when `state` is their owner.
    void release(const void* state)
    {
        if (m_owner == state)
            m_owner = nullptr;
    }
    const void* owner() const { return m_owner; }

  private:
    const void* m_owner = nullptr;
};
