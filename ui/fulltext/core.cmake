# Full-text scan logic; sources are added here.
