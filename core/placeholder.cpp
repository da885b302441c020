namespace horlane::core {}
